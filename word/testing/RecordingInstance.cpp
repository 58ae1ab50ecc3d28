#include "word/testing/RecordingInstance.h"

#include "word/WordError.h"

namespace word {

void RecordingLauncher::Log::record(const std::string& call)
{
    calls.push_back(call);
    if (before)
        before(call);
    for (const std::string& prefix : failing) {
        if (call.rfind(prefix, 0) == 0)
            throw WordError(WordError::Stage::Call, call, InstanceDefaultValue, "the call failed (as the test asked)");
    }
}

namespace {

class RecordingRange : public Range {
public:
    RecordingRange(std::unique_ptr<Range> inner, std::shared_ptr<RecordingLauncher::Log> log, std::string prefix)
        : inner_(std::move(inner)), log_(std::move(log)), prefix_(std::move(prefix)) {}
    void Copy() override
    {
        log_->record(prefix_ + ".Copy");
        inner_->Copy();
    }
    std::string text() const override
    {
        log_->record(prefix_ + ".Text");
        return inner_->text();
    }

private:
    std::unique_ptr<Range> inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
    std::string prefix_;
};

class RecordingPageSetup : public PageSetup {
public:
    RecordingPageSetup(Document& document, std::shared_ptr<RecordingLauncher::Log> log, std::string prefix)
        : document_(document), log_(std::move(log)), prefix_(std::move(prefix)) {}
    void setOrientation(Orientation orientation) override
    {
        log_->record(prefix_ + ".Orientation=" + std::to_string(static_cast<int>(orientation)));
        document_.pageSetup().setOrientation(orientation);
    }
    Orientation orientation() const override
    {
        log_->record(prefix_ + ".Orientation");
        return document_.pageSetup().orientation();
    }

private:
    Document& document_;
    std::shared_ptr<RecordingLauncher::Log> log_;
    std::string prefix_;
};

class RecordingFind : public Find {
public:
    RecordingFind(WordInstance& inner, std::shared_ptr<RecordingLauncher::Log> log) : inner_(inner), log_(std::move(log)) {}
    void setText(const std::string& text) override
    {
        log_->record("Selection.Find.Text=" + text);
        inner_.selection().find().setText(text);
    }
    std::string text() const override { return inner_.selection().find().text(); }
    bool Execute() override
    {
        log_->record("Selection.Find.Execute");
        return inner_.selection().find().Execute();
    }

private:
    WordInstance& inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
};

} // namespace

class RecordingInstance::RecordingDocuments : public Documents {
public:
    RecordingDocuments(RecordingInstance& owner, WordInstance& inner, std::shared_ptr<RecordingLauncher::Log> log)
        : owner_(owner), inner_(inner), log_(std::move(log)) {}
    Document& Open(const std::string& path) override
    {
        log_->record("Documents.Open(" + path + ")");
        return owner_.wrap(inner_.documents().Open(path), "Document");
    }
    Document& Add() override
    {
        log_->record("Documents.add");
        return owner_.wrap(inner_.documents().Add(), "Document");
    }
    int count() const override
    {
        log_->record("Documents.count");
        return inner_.documents().count();
    }

private:
    RecordingInstance& owner_;
    WordInstance& inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
};

class RecordingInstance::RecordingDocument : public Document {
public:
    RecordingDocument(Document& inner, std::shared_ptr<RecordingLauncher::Log> log, std::string prefix)
        : inner_(inner), log_(log), prefix_(std::move(prefix)), pageSetup_(inner, log, prefix_ + ".PageSetup") {}
    std::unique_ptr<Range> range() override
    {
        log_->record(prefix_ + ".Range");
        return std::make_unique<RecordingRange>(inner_.range(), log_, prefix_ + ".Range");
    }
    PageSetup& pageSetup() override { return pageSetup_; }
    void Save() override
    {
        log_->record(prefix_ + ".Save");
        inner_.Save();
    }
    void SaveAs(const std::string& path) override
    {
        log_->record(prefix_ + ".SaveAs(" + path + ")");
        inner_.SaveAs(path);
    }
    void SaveAs(const std::string& path, SaveFormat format) override
    {
        log_->record(prefix_ + ".SaveAs(" + path + "," + usualExtension(format) + ")");
        inner_.SaveAs(path, format);
    }
    void Close() override
    {
        log_->record(prefix_ + ".Close");
        inner_.Close();
    }
    std::string fullName() const override { return inner_.fullName(); }
    std::vector<Warning> warnings() const override { return inner_.warnings(); }
    void setScratch() override { inner_.setScratch(); }

private:
    Document& inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
    std::string prefix_;
    RecordingPageSetup pageSetup_;
};

class RecordingInstance::RecordingSelection : public Selection {
public:
    RecordingSelection(WordInstance& inner, std::shared_ptr<RecordingLauncher::Log> log)
        : inner_(inner), log_(log), find_(inner, log) {}
    Find& find() override { return find_; }
    void MoveRight(int unit, int count) override
    {
        log_->record("Selection.MoveRight(" + std::to_string(unit) + "," + std::to_string(count) + ")");
        inner_.selection().MoveRight(unit, count);
    }
    void EndKey(int unit, std::optional<int> extend) override
    {
        log_->record("Selection.EndKey(" + std::to_string(unit) + (extend ? "," + std::to_string(*extend) : "") + ")");
        inner_.selection().EndKey(unit, extend);
    }
    void InsertBreak(int type) override
    {
        log_->record("Selection.InsertBreak(" + std::to_string(type) + ")");
        inner_.selection().InsertBreak(type);
    }
    void TypeBackspace() override
    {
        log_->record("Selection.TypeBackspace");
        inner_.selection().TypeBackspace();
    }
    void PasteAndFormat(int type) override
    {
        log_->record("Selection.PasteAndFormat(" + std::to_string(type) + ")");
        inner_.selection().PasteAndFormat(type);
    }
    void Paste() override
    {
        log_->record("Selection.Paste");
        inner_.selection().Paste();
    }
    std::string text() const override { return inner_.selection().text(); }

private:
    WordInstance& inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
    RecordingFind find_;
};

RecordingInstance::RecordingInstance(std::unique_ptr<WordInstance> inner, std::shared_ptr<RecordingLauncher::Log> log)
    : inner_(std::move(inner))
    , log_(std::move(log))
    , documents_(std::make_unique<RecordingDocuments>(*this, *inner_, log_))
    , selection_(std::make_unique<RecordingSelection>(*inner_, log_))
{
}

RecordingInstance::~RecordingInstance() = default;

std::string RecordingInstance::defaultValue() const
{
    log_->record("DefaultValue");
    return inner_->defaultValue();
}

Documents& RecordingInstance::documents()
{
    return *documents_;
}

Document& RecordingInstance::activeDocument()
{
    return wrap(inner_->activeDocument(), "ActiveDocument");
}

Selection& RecordingInstance::selection()
{
    inner_->selection();
    return *selection_;
}

void RecordingInstance::Quit()
{
    log_->record("Quit");
    inner_->Quit();
}

Document& RecordingInstance::wrap(Document& inner, const std::string& prefix)
{
    auto& slot = wrappers_[{&inner, prefix}];
    if (!slot)
        slot = std::make_unique<RecordingDocument>(inner, log_, prefix);
    return *slot;
}

} // namespace word
