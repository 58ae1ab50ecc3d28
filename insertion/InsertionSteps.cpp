#include "insertion/InsertionSteps.h"

#include "insertion/NeedObject.h"

#include "word/WordInstance.h"

#include <stdexcept>

namespace tessolvane::insertion {

InsertionSteps::InsertionSteps(const RunContext& context)
    : context_(context)
    , operations_(context)
{
}

int InsertionSteps::gatherDocuments(Statements& run, const std::string& temporaryPath)
{
    RunHooks& hooks = context_.hooks;
    int count = 0;
    run.step(112, [&] { count = hooks.documentCount(); });

    std::string currentPath;
    int documentsRead = 0;
    bool gatheredEndsWithBreak = false;
    for (int i = 1; i <= count; ++i) {
        // A position beyond a list shortened during the run contributes nothing.
        const bool pathRead = run.step(114, [&] { currentPath = hooks.documentAt(i); });
        run.step(116, [&] {
            const int current = hooks.documentCount();
            if (current == 0)
                throw std::domain_error("Division by zero");
            hooks.showProgress(static_cast<double>(i) / current * 100.0);
        });
        run.step(118, [&] { hooks.showDocument(currentPath); });
        run.step(120, [&] { hooks.yield(); });
        run.step(122, [&] { hooks.busy(); });

        bool copied = false;
        if (pathRead)
            run.step(124, [&] { copied = operations_.CopyDocumentByFile(currentPath); });
        run.step(126, [&] { hooks.busy(); });

        const Contribution contribution = copied ? Contribution::ClipboardContent : Contribution::Nothing;
        bool endsWithBreak = false;
        if (run.condition(128, [&] { return i == 1; })) {
            run.step(130, [&] { endsWithBreak = operations_.CreateClipboardWithDocumentByFile(temporaryPath, contribution); });
        } else if (run.condition(132, [&] { return i == hooks.documentCount(); })) {
            run.step(134, [&] {
                operations_.AppendClipboardToDocumentByFileLastOne(temporaryPath, contribution, gatheredEndsWithBreak);
            });
        } else {
            run.step(136, [&] { endsWithBreak = operations_.AppendClipboardToDocumentByFile(temporaryPath, contribution); });
        }
        if (copied) {
            ++documentsRead;
            gatheredEndsWithBreak = endsWithBreak;
        }

        run.step(138, [&] { hooks.busy(); });
    }
    // The gathered document is complete: its file holds all of it from here on, whoever reads it.
    context_.launcher.writePendingSaves();
    return documentsRead;
}

MarkerPosition InsertionSteps::findMarker(Statements& run, const std::string& masterPath)
{
    MarkerPosition at;
    run.step(142, [&] { at.instance = context_.launcher.start(); });
    run.step(144, [&] { at.document = &need(at.instance).documents().Open(masterPath); });
    run.step(146, [&] {
        at.marker = context_.options.marker();
        need(at.instance).selection().find().setText(at.marker);
    });
    run.step(148, [&] { at.found = !at.marker.empty() && need(at.instance).selection().find().Execute(); });
    if (at.found)
        run.step(150, [&] { need(at.instance).selection().MoveRight(word::UnitCharacter, 1); });
    return at;
}

InsertionOutcome InsertionSteps::insertGathered(Statements& run, const std::string& masterPath,
                                                const std::string& temporaryPath)
{
    MarkerPosition at = findMarker(run, masterPath);
    InsertionOutcome outcome;
    outcome.masterOpened = at.document != nullptr;
    outcome.markerFound = at.found;
    outcome.marker = at.marker;
    if (at.found) {
        bool copied = false;
        run.step(152, [&] { copied = operations_.CopyDocumentByFile(temporaryPath); });
        const bool pasted = copied && run.step(154, [&] { operations_.pasteInto(need(at.instance)); });
        outcome.masterSaved = pasted && run.step(156, [&] {
            try {
                need(at.document).Save();
            } catch (const word::WordError& error) {
                if (error.stage() != word::WordError::Stage::Changed)
                    throw;
                outcome.masterChangedElsewhere = true;
            }
        }) && !outcome.masterChangedElsewhere;
    }
    run.step(158, [&] { need(at.instance).Quit(); });
    return outcome;
}

} // namespace tessolvane::insertion
