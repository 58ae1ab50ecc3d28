#include "insertion/TransferOperations.h"

#include "insertion/NeedObject.h"

#include "word/Clipboard.h"
#include "word/WordInstance.h"

#include <memory>

namespace tessolvane::insertion {

namespace {

void saveActiveDocumentAs(word::WordInstance& instance, const std::string& path)
{
    word::Document& document = instance.activeDocument();
    // The gathering document is scratch, opened again by the next step: saved fast, not small.
    document.setScratch();
    document.SaveAs(path);
}

} // namespace

TransferOperations::TransferOperations(const RunContext& context)
    : context_(context)
{
}

std::unique_ptr<Statements> TransferOperations::statementsOf(const char* procedure)
{
    return context_.procedures.open("Word", procedure);
}

bool TransferOperations::CopyDocumentByFile(const std::string& path)
{
    const std::unique_ptr<Statements> statements = statementsOf("CopyDocumentByFile");
    Statements& s = *statements;
    RunHooks& hooks = context_.hooks;
    // A document that cannot be read must leave nothing on the clipboard for the next paste:
    // neither the document copied before it nor what the user had copied.
    context_.clipboard.setContent(word::ClipboardContent{});

    std::unique_ptr<word::WordInstance> instance;
    word::Document* document = nullptr;
    std::unique_ptr<word::Range> content;

    s.step(100, [&] { hooks.busy(); });
    s.step(102, [&] { instance = context_.launcher.start(); });
    s.step(104, [&] { hooks.busy(); });
    s.step(106, [&] { document = &need(instance).documents().Open(path); });
    s.step(108, [&] { content = need(document).range(); });
    s.step(110, [&] { hooks.busy(); });
    const bool copied = s.step(112, [&] { need(content).Copy(); });
    s.step(114, [&] { hooks.busy(); });
    s.step(116, [&] { need(document).Close(); });
    s.step(118, [&] { need(instance).Quit(); });
    s.step(120, [&] { hooks.busy(); });
    return copied;
}

bool TransferOperations::CreateClipboardWithDocumentByFile(const std::string& path, Contribution contribution)
{
    const std::unique_ptr<Statements> statements = statementsOf("CreateClipboardWithDocumentByFile");
    Statements& s = *statements;
    RunHooks& hooks = context_.hooks;
    bool endsWithBreak = false;
    std::unique_ptr<word::WordInstance> instance;
    word::Document* document = nullptr;

    s.step(100, [&] { instance = context_.launcher.start(); });
    s.step(102, [&] { document = &need(instance).documents().Add(); });
    s.step(104, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    s.step(106, [&] { hooks.busy(); });
    if (s.condition(108, [&] { return context_.options.orientation() == word::Orientation::Portrait; }))
        s.step(110, [&] { need(document).pageSetup().setOrientation(word::Orientation::Portrait); });
    else
        s.step(112, [&] { need(document).pageSetup().setOrientation(word::Orientation::Landscape); });
    if (contribution == Contribution::ClipboardContent) {
        s.step(114, [&] { pasteInto(need(instance)); });
        endsWithBreak = endGatheredDocument(s, {116, 118}, instance.get(), false);
    }
    s.step(120, [&] { hooks.busy(); });
    s.step(122, [&] { saveActiveDocumentAs(need(instance), path); });
    s.step(124, [&] { hooks.busy(); });
    s.step(126, [&] { need(instance).Quit(); });
    return endsWithBreak;
}

bool TransferOperations::AppendClipboardToDocumentByFile(const std::string& path, Contribution contribution)
{
    const std::unique_ptr<Statements> statements = statementsOf("AppendClipboardToDocumentByFile");
    Statements& s = *statements;
    RunHooks& hooks = context_.hooks;
    bool endsWithBreak = false;
    std::unique_ptr<word::WordInstance> instance;

    s.step(100, [&] { instance = context_.launcher.start(); });
    s.step(102, [&] { hooks.busy(); });
    s.step(104, [&] { need(instance).documents().Open(path); });
    s.step(108, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    if (contribution == Contribution::ClipboardContent) {
        s.step(110, [&] { pasteInto(need(instance)); });
        s.step(112, [&] { hooks.busy(); });
        endsWithBreak = endGatheredDocument(s, {114, 116}, instance.get(), false);
    } else {
        s.step(112, [&] { hooks.busy(); });
    }
    s.step(118, [&] { hooks.busy(); });
    s.step(120, [&] { saveActiveDocumentAs(need(instance), path); });
    s.step(122, [&] { hooks.busy(); });
    s.step(124, [&] { need(instance).Quit(); });
    return endsWithBreak;
}

void TransferOperations::AppendClipboardToDocumentByFileLastOne(const std::string& path, Contribution contribution,
                                                                bool takeBackTrailingBreak)
{
    const std::unique_ptr<Statements> statements = statementsOf("AppendClipboardToDocumentByFileLastOne");
    Statements& s = *statements;
    RunHooks& hooks = context_.hooks;
    const EndingLines ending{114, 116, 118, 120};
    std::unique_ptr<word::WordInstance> instance;

    s.step(100, [&] { instance = context_.launcher.start(); });
    s.step(102, [&] { hooks.busy(); });
    s.step(104, [&] { need(instance).documents().Open(path); });
    s.step(108, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    if (contribution == Contribution::ClipboardContent) {
        s.step(110, [&] { pasteInto(need(instance)); });
        s.step(112, [&] { hooks.busy(); });
        endGatheredDocument(s, ending, instance.get(), true);
    } else {
        s.step(112, [&] { hooks.busy(); });
        if (takeBackTrailingBreak)
            takeBackPageBreak(s, ending, instance.get());
    }
    s.step(122, [&] { hooks.busy(); });
    s.step(124, [&] { saveActiveDocumentAs(need(instance), path); });
    s.step(126, [&] { hooks.busy(); });
    s.step(128, [&] { need(instance).Quit(); });
}

void TransferOperations::PasteClipboard(word::WordInstance& instance)
{
    RunHooks& hooks = context_.hooks;
    try {
        hooks.busy();
        instance.selection().PasteAndFormat(0);
        hooks.busy();
    } catch (...) {
        if (context_.clipboard.pastesOnce())
            throw;
        hooks.busy();
        instance.selection().Paste();
    }
}

void TransferOperations::pasteInto(word::WordInstance& instance)
{
    PasteClipboard(instance);
    context_.hooks.pasted(instance);
}

bool TransferOperations::endGatheredDocument(Statements& s, const EndingLines& lines, word::WordInstance* instance,
                                             bool lastOfSeveral)
{
    if (!s.condition(lines.pageBreaksOn, [&] { return context_.options.pageBreaks(); }))
        return false;
    const bool inserted = s.step(lines.insertBreak, [&] { need(instance).selection().InsertBreak(word::BreakPage); });
    if (lastOfSeveral)
        takeBackPageBreak(s, lines, instance);
    return inserted;
}

void TransferOperations::takeBackPageBreak(Statements& s, const EndingLines& lines, word::WordInstance* instance)
{
    s.step(lines.endOfDocument, [&] { need(instance).selection().EndKey(word::UnitStory); });
    s.step(lines.backspace, [&] { need(instance).selection().TypeBackspace(); });
}

} // namespace tessolvane::insertion
