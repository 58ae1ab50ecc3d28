#include "run/InsertionRun.h"

#include "run/MasterHold.h"
#include "run/ProceedQuestion.h"
#include "run/RunChecks.h"
#include "run/TemporaryDocument.h"
#include "run/WordAvailability.h"

#include "shell/PathHelpers.h"
#include "word/PreparedRun.h"
#include "word/WordInstance.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace tessolvane::run {

namespace {

// Statements beyond the plain steps, all before the run touches anything, in this order:
// 174 the checks of the master and the marker (after the master is read, 108), then the question
// of WarnIfWordOpen (106), which needs the master's path; 180 the hold on the master (one run at a
// time); 176 the reading of the master and every document, converting those in other formats in
// one batch; 178 what is done about those that cannot be read.
constexpr int LineMasterChecks = 174;
constexpr int LinePrepare = 176;
constexpr int LineUnreadable = 178;
constexpr int LineHoldMaster = 180;

QStringList documentPaths(const QTreeWidget* listView)
{
    QStringList paths;
    for (int position = 1; position <= listCount(listView); ++position)
        paths.append(listEntry(listView, position));
    return paths;
}

std::vector<std::string> standard(const QStringList& paths)
{
    std::vector<std::string> converted;
    converted.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths)
        converted.push_back(path.toStdString());
    return converted;
}

// `some`, each once, in the order of `documents`; those not among them (listed during the run) last.
QStringList inListOrder(const QStringList& documents, const QStringList& some)
{
    const QSet<QString> wanted(some.begin(), some.end());
    QStringList ordered;
    for (const QString& document : documents) {
        if (wanted.contains(document) && !ordered.contains(document))
            ordered.append(document);
    }
    for (const QString& document : some) {
        if (!ordered.contains(document))
            ordered.append(document);
    }
    return ordered;
}

} // namespace

InsertionRun::InsertionRun(RunControls controls)
    : controls_(std::move(controls))
    , hooks_(controls_)
    , procedures_(*controls_.interaction)
    , steps_({*controls_.launcher, *controls_.clipboard, procedures_, hooks_, hooks_})
{
}

void InsertionRun::showMessage(const QString& text) const
{
    MessageRequest request;
    request.text = text;
    request.caption = messageCaption(controls_);
    controls_.interaction->showMessage(request);
}

void InsertionRun::finish(insertion::Statements& run)
{
    run.step(172, [&] { runInProgress_ = false; });
}

void InsertionRun::PushButton2_Click()
{
    const std::unique_ptr<insertion::Statements> statements = procedures_.open("Form1", "PushButton2_Click");
    insertion::Statements& guard = *statements;

    if (guard.condition(100, [&] { return runInProgress_; }))
        return;
    guard.step(102, [&] { runInProgress_ = true; });
    hooks_.beginRun();

    if (!guard.condition(104, [&] { return listCount(controls_.listView1) >= 1; })) {
        guard.step(170, [&] { showMessage(QStringLiteral("No files added.")); });
        finish(guard);
        return;
    }

    QString masterPath;
    QStringList documents;
    QString temporaryPath;
    word::PreparedRun prepared;
    QStringList leftOut;
    std::unique_ptr<MasterHold> hold;
    // Without a master, or without a temporary name that is free, there is nothing to write to.
    const bool ready = guard.step(108, [&] {
        if (listCount(controls_.listView2) >= 1)
            masterPath = listEntry(controls_.listView2, 1);
    }) && mayStart(guard, masterPath, documents)
        && guard.step(110, [&] { temporaryPath = freeTemporaryDocumentPath(FolderOfPath(masterPath)); })
        && (hold = holdMaster(guard, LineHoldMaster, masterPath, temporaryPath,
                              [this](const QString& text) { showMessage(text); }))
        && prepare(guard, masterPath, documents, prepared, leftOut);
    if (!ready) {
        guard.step(162, [&] { controls_.pointer->setMode(PointerMode::Default); });
        finish(guard);
        return;
    }

    hooks_.setGathering(true);
    const int documentsRead = steps_.gatherDocuments(guard, temporaryPath.toStdString());
    hooks_.setGathering(false);
    insertion::InsertionOutcome outcome;
    if (documentsRead > 0)
        outcome = steps_.insertGathered(guard, masterPath.toStdString(), temporaryPath.toStdString());
    guard.step(160, [&] { RemoveFile(temporaryPath, *controls_.interaction); });
    prepared.finish();
    hold.reset();

    guard.step(162, [&] { controls_.pointer->setMode(PointerMode::Default); });
    guard.step(164, [&] { controls_.progressBar1->setValue(0); });
    guard.step(166, [&] { setProgressText(controls_, QStringLiteral("Progress Bar")); });
    showClosingMessages(guard, outcome, documentsRead, masterPath, documents, leftOut);
    finish(guard);
}

bool InsertionRun::mayStart(insertion::Statements& guard, const QString& masterPath, QStringList& documents)
{
    bool blocked = false;
    guard.step(LineMasterChecks, [&] {
        documents = documentPaths(controls_.listView1);
        QString problem = masterProblem(masterPath, documents);
        if (problem.isEmpty() && controls_.text1->text().isEmpty())
            problem = noMarkerMessage();
        blocked = !problem.isEmpty();
        if (blocked)
            showMessage(problem);
    });
    if (blocked)
        return false;

    // A failing question counts as the answer Yes.
    bool declined = false;
    guard.step(106, [&] {
        declined = WarnIfWordOpen(QStringList{masterPath} + documents, *controls_.interaction, messageCaption(controls_));
    });
    return !declined;
}

bool InsertionRun::prepare(insertion::Statements& guard, const QString& masterPath, const QStringList& documents,
                           word::PreparedRun& prepared, QStringList& leftOut)
{
    // Converting may take a while: the pointer says so, as it does while the documents are gathered.
    if (!guard.step(LinePrepare, [&] {
            hooks_.busy();
            prepared = controls_.launcher->prepare(masterPath.toStdString(), standard(documents));
        }))
        return false;

    bool proceed = false;
    guard.step(LineUnreadable, [&] {
        QList<UnreadableFile> unreadable;
        QSet<QString> paths;
        for (const word::DocumentFailure& failure : prepared.failures()) {
            const UnreadableFile file{QString::fromStdString(failure.path), QString::fromStdString(failure.reason)};
            if (failure.master) {
                showMessage(masterUnreadableMessage(file));
                return;
            }
            unreadable.append(file);
            paths.insert(file.path);
        }
        if (unreadable.isEmpty()) {
            proceed = true;
            return;
        }
        for (const QString& document : documents) {
            if (paths.contains(document))
                leftOut.append(document);
        }
        if (leftOut.size() == documents.size()) {
            showMessage(noDocumentReadableMessage(unreadable));
            return;
        }
        if (declinedToProceed(*controls_.interaction, unreadableDocumentsQuestion(unreadable), messageCaption(controls_),
                              MessageAnswer::No))
            return;
        hooks_.leaveOut(paths);
        proceed = true;
    });
    if (!proceed)
        leftOut.clear();
    return proceed;
}

void InsertionRun::showClosingMessages(insertion::Statements& guard, const insertion::InsertionOutcome& outcome,
                                       int documentsRead, const QString& masterPath, const QStringList& documents,
                                       const QStringList& leftOut)
{
    if (!outcome.masterSaved) {
        guard.step(168, [&] { showMessage(failureMessage(outcome, documentsRead, masterPath)); });
        return;
    }
    if (!hooks_.warnings().empty())
        guard.step(168, [&] { showMessage(warningsMessage(insertion::groupWarnings(hooks_.warnings(), FilesNamedAtMost))); });
    guard.step(168, [&] {
        const QStringList missing = inListOrder(documents, leftOut + hooks_.documentsMissed());
        showMessage(missing.isEmpty() ? QStringLiteral("Done.") : documentsLeftOutMessage(missing, masterPath));
    });
}

QString InsertionRun::failureMessage(const insertion::InsertionOutcome& outcome, int documentsRead,
                                     const QString& masterPath) const
{
    if (outcome.masterChangedElsewhere)
        return masterChangedMessage(masterPath);
    if (documentsRead == 0)
        return nothingReadMessage(masterPath);
    if (outcome.masterOpened && !outcome.markerFound)
        return outcome.marker.empty() ? noMarkerMessage()
                                      : markerNotFoundMessage(QString::fromStdString(outcome.marker), masterPath);
    return masterNotChangedMessage(masterPath);
}

} // namespace tessolvane::run
