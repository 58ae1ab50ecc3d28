#include "word/surface/EngineInstance.h"

#include "word/WordError.h"

#include <algorithm>

namespace word {

class EngineInstance::DocumentsImpl : public Documents {
public:
    explicit DocumentsImpl(EngineInstance& instance) : instance_(instance) {}
    Document& Open(const std::string& path) override { return instance_.open(path); }
    Document& Add() override { return instance_.addBlank(); }
    int count() const override { return instance_.openCount(); }

private:
    EngineInstance& instance_;
};

class EngineInstance::FindImpl : public Find {
public:
    explicit FindImpl(EngineInstance& instance) : instance_(instance) {}
    void setText(const std::string& text) override { text_ = text; }
    std::string text() const override { return text_; }
    bool Execute() override { return instance_.active("Selection.Find.Execute").find(text_); }

private:
    EngineInstance& instance_;
    std::string text_;
};

class EngineInstance::SelectionImpl : public Selection {
public:
    explicit SelectionImpl(EngineInstance& instance) : instance_(instance), find_(instance) {}
    Find& find() override { return find_; }
    void MoveRight(int unit, int count) override { instance_.active("Selection.MoveRight").moveRight(unit, count); }
    void EndKey(int unit, std::optional<int> extend) override { instance_.active("Selection.EndKey").endKey(unit, extend); }
    void InsertBreak(int type) override { instance_.active("Selection.InsertBreak").insertBreak(type); }
    void TypeBackspace() override { instance_.active("Selection.TypeBackspace").typeBackspace(); }
    void PasteAndFormat(int type) override
    {
        (void)type; // every type pastes the fragment with its own formatting
        instance_.active("Selection.PasteAndFormat").paste("Selection.PasteAndFormat");
    }
    void Paste() override { instance_.active("Selection.Paste").paste("Selection.Paste"); }
    std::string text() const override { return instance_.active("Selection.Text").selectedText(); }

private:
    EngineInstance& instance_;
    FindImpl find_;
};

EngineInstance::EngineInstance(Clipboard& clipboard, std::shared_ptr<SavedDocumentShelf> shelf,
                               std::shared_ptr<DocumentOpener> opener)
    : clipboard_(clipboard)
    , shelf_(std::move(shelf))
    , opener_(opener ? std::move(opener) : std::make_shared<DocumentOpener>())
    , documents_(std::make_unique<DocumentsImpl>(*this))
    , selection_(std::make_unique<SelectionImpl>(*this))
{
}

EngineInstance::~EngineInstance()
{
    for (const std::unique_ptr<EngineDocument>& document : all_) {
        try {
            letGo(*document);
        } catch (const WordError&) {
            // Its file keeps the last save that reached it; nobody is left to tell.
        }
    }
}

void EngineInstance::letGo(EngineDocument& document)
{
    if (shelf_) {
        if (std::optional<SavedDocumentShelf::Document> released = document.releaseToShelf()) {
            shelf_->keep(document.path(), std::move(*released));
            return;
        }
    }
    // Not kept: a save that stayed in memory goes to the file now.
    try {
        document.writePendingSave();
    } catch (...) {
        document.releaseContent();
        throw;
    }
    document.releaseContent();
}

void EngineInstance::requireRunning(const char* call) const
{
    if (quit_)
        throw WordError(WordError::Stage::Call, call, InstanceDefaultValue, "the word processor instance has already quit");
}

Documents& EngineInstance::documents()
{
    requireRunning("Documents");
    return *documents_;
}

Document& EngineInstance::activeDocument()
{
    return active("ActiveDocument");
}

Selection& EngineInstance::selection()
{
    active("Selection");
    return *selection_;
}

void EngineInstance::Quit()
{
    for (EngineDocument* document : open_)
        document->markClosed();
    open_.clear();
    quit_ = true;
}

EngineDocument& EngineInstance::open(const std::string& path)
{
    requireRunning("Documents.Open");
    for (EngineDocument* document : open_) {
        if (document->path() == path) {
            forget(*document);
            open_.push_back(document);
            return *document;
        }
    }
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (shelf_) {
        if (std::optional<SavedDocumentShelf::Document> kept = shelf_->take(path)) {
            EngineDocument& document = adopt(std::make_unique<EngineDocument>(std::move(*kept), path, std::move(name), clipboard_));
            document.setFormat(DocumentFormat::OfficeOpenXml, opener_);
            document.setReadIdentity(FileIdentity::of(path)); // the file as it was written, or take() gives nothing
            return document;
        }
    }
    // Taken before reading: a change while the file is read counts as a change after it.
    std::optional<FileIdentity> identity = FileIdentity::of(path);
    DocumentOpener::Opened opened = opener_->open(path);
    EngineDocument& document = adopt(std::make_unique<EngineDocument>(std::move(opened.package), path, std::move(name), clipboard_));
    document.setFormat(opened.format, opener_);
    document.setReadIdentity(std::move(identity));
    return document;
}

EngineDocument& EngineInstance::addBlank()
{
    requireRunning("Documents.add");
    std::string name = "Document" + std::to_string(++untitled_);
    EngineDocument& document = adopt(std::make_unique<EngineDocument>(Package::createBlank(), "", std::move(name), clipboard_));
    document.setFormat(DocumentFormat::OfficeOpenXml, opener_);
    document.setAdoptsFirstStyleSheet(true);
    return document;
}

int EngineInstance::openCount() const
{
    return static_cast<int>(open_.size());
}

EngineDocument& EngineInstance::active(const char* call)
{
    requireRunning(call);
    if (open_.empty())
        throw WordError(WordError::Stage::Call, call, InstanceDefaultValue, "no document is open");
    return *open_.back();
}

EngineDocument& EngineInstance::adopt(std::unique_ptr<EngineDocument> document)
{
    document->setCloseHandler([this](EngineDocument& closed) {
        forget(closed);
        letGo(closed);
    });
    all_.push_back(std::move(document));
    open_.push_back(all_.back().get());
    return *all_.back();
}

void EngineInstance::forget(EngineDocument& document)
{
    open_.erase(std::remove(open_.begin(), open_.end(), &document), open_.end());
}

} // namespace word
