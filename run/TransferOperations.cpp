#include "run/TransferOperations.h"

#include "run/NeedObject.h"

#include "shell/ProcedureGuard.h"
#include "word/Clipboard.h"
#include "word/WordInstance.h"

#include <memory>
#include <string>
#include <utility>

namespace tessolvane::run {

namespace {

ProcedureGuard guardFor(const RunControls& controls, const char* procedure)
{
    return ProcedureGuard(*controls.interaction,
                          procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Word"), QString::fromLatin1(procedure)));
}

std::string toEngine(const QString& path)
{
    return path.toStdString();
}

void saveActiveDocumentAs(word::WordInstance& instance, const QString& path)
{
    word::Document& document = instance.ActiveDocument();
    // The gathering document is scratch, opened again by the next step: saved fast, not small.
    document.setScratch();
    document.SaveAs(toEngine(path));
}

} // namespace

TransferOperations::TransferOperations(RunControls controls)
    : controls_(std::move(controls))
{
}

void TransferOperations::busy() const
{
    setBusyPointer(controls_);
}

bool TransferOperations::CopyDocumentByFile(const QString& path)
{
    ProcedureGuard guard = guardFor(controls_, "CopyDocumentByFile");
    // A document that cannot be read must leave nothing on the clipboard for the next paste:
    // neither the document copied before it nor what the user had copied.
    controls_.clipboard->setContent(word::ClipboardContent{});

    std::unique_ptr<word::WordInstance> instance;
    word::Document* document = nullptr;
    std::unique_ptr<word::Range> content;

    guard.step(100, [&] { busy(); });
    guard.step(102, [&] { instance = controls_.launcher->start(); });
    guard.step(104, [&] { busy(); });
    guard.step(106, [&] { document = &need(instance).documents().Open(toEngine(path)); });
    guard.step(108, [&] { content = need(document).range(); });
    guard.step(110, [&] { busy(); });
    const bool copied = guard.step(112, [&] { need(content).Copy(); });
    guard.step(114, [&] { busy(); });
    guard.step(116, [&] { need(document).Close(); });
    guard.step(118, [&] { need(instance).Quit(); });
    guard.step(120, [&] { busy(); });
    return copied;
}

bool TransferOperations::CreateClipboardWithDocumentByFile(const QString& path, Contribution contribution)
{
    bool endsWithBreak = false;
    ProcedureGuard guard = guardFor(controls_, "CreateClipboardWithDocumentByFile");
    std::unique_ptr<word::WordInstance> instance;
    word::Document* document = nullptr;

    guard.step(100, [&] { instance = controls_.launcher->start(); });
    guard.step(102, [&] { document = &need(instance).documents().add(); });
    guard.step(104, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    guard.step(106, [&] { busy(); });
    if (guard.condition(108, [&] { return portraitSelected(controls_); }))
        guard.step(110, [&] { need(document).pageSetup().setOrientation(word::Orientation::Portrait); });
    else
        guard.step(112, [&] { need(document).pageSetup().setOrientation(word::Orientation::Landscape); });
    if (contribution == Contribution::ClipboardContent) {
        guard.step(114, [&] { PasteClipboard(need(instance)); });
        if (guard.condition(116, [&] { return check3Value(controls_) == 1; }))
            endsWithBreak = guard.step(118, [&] { need(instance).selection().InsertBreak(word::BreakPage); });
    }
    guard.step(120, [&] { busy(); });
    guard.step(122, [&] { saveActiveDocumentAs(need(instance), path); });
    guard.step(124, [&] { busy(); });
    guard.step(126, [&] { need(instance).Quit(); });
    return endsWithBreak;
}

bool TransferOperations::AppendClipboardToDocumentByFile(const QString& path, Contribution contribution)
{
    bool endsWithBreak = false;
    ProcedureGuard guard = guardFor(controls_, "AppendClipboardToDocumentByFile");
    std::unique_ptr<word::WordInstance> instance;

    guard.step(100, [&] { instance = controls_.launcher->start(); });
    guard.step(102, [&] { busy(); });
    guard.step(104, [&] { need(instance).documents().Open(toEngine(path)); });
    guard.step(108, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    if (contribution == Contribution::ClipboardContent) {
        guard.step(110, [&] { PasteClipboard(need(instance)); });
        guard.step(112, [&] { busy(); });
        if (guard.condition(114, [&] { return check3Value(controls_) == 1; }))
            endsWithBreak = guard.step(116, [&] { need(instance).selection().InsertBreak(word::BreakPage); });
    } else {
        guard.step(112, [&] { busy(); });
    }
    guard.step(118, [&] { busy(); });
    guard.step(120, [&] { saveActiveDocumentAs(need(instance), path); });
    guard.step(122, [&] { busy(); });
    guard.step(124, [&] { need(instance).Quit(); });
    return endsWithBreak;
}

void TransferOperations::AppendClipboardToDocumentByFileLastOne(const QString& path, Contribution contribution,
                                                                bool takeBackTrailingBreak)
{
    ProcedureGuard guard = guardFor(controls_, "AppendClipboardToDocumentByFileLastOne");
    std::unique_ptr<word::WordInstance> instance;

    guard.step(100, [&] { instance = controls_.launcher->start(); });
    guard.step(102, [&] { busy(); });
    guard.step(104, [&] { need(instance).documents().Open(toEngine(path)); });
    guard.step(108, [&] { need(instance).selection().EndKey(word::UnitStory, 0); });
    if (contribution == Contribution::ClipboardContent) {
        guard.step(110, [&] { PasteClipboard(need(instance)); });
        guard.step(112, [&] { busy(); });
        if (guard.condition(114, [&] { return check3Value(controls_) == 1; })) {
            guard.step(116, [&] { need(instance).selection().InsertBreak(word::BreakPage); });
            guard.step(118, [&] { need(instance).selection().EndKey(word::UnitStory); });
            guard.step(120, [&] { need(instance).selection().TypeBackspace(); });
        }
    } else {
        guard.step(112, [&] { busy(); });
        if (takeBackTrailingBreak) {
            guard.step(118, [&] { need(instance).selection().EndKey(word::UnitStory); });
            guard.step(120, [&] { need(instance).selection().TypeBackspace(); });
        }
    }
    guard.step(122, [&] { busy(); });
    guard.step(124, [&] { saveActiveDocumentAs(need(instance), path); });
    guard.step(126, [&] { busy(); });
    guard.step(128, [&] { need(instance).Quit(); });
}

void TransferOperations::PasteClipboard(word::WordInstance& instance)
{
    try {
        busy();
        instance.selection().PasteAndFormat(0);
        busy();
    } catch (...) {
        busy();
        instance.selection().Paste();
    }
}

} // namespace tessolvane::run
