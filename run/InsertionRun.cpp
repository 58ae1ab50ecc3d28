#include "run/InsertionRun.h"

#include "run/MasterHold.h"
#include "run/OpenElsewhere.h"
#include "run/RunChecks.h"
#include "run/TemporaryDocument.h"
#include "run/WordAvailability.h"

#include "shell/PathHelpers.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

namespace tessolvane::run {

namespace {

// Statements beyond the plain steps: the checks before the run touches anything.
constexpr int LineMasterChecks = 174;
constexpr int LineFilesOpenElsewhere = 176;
constexpr int LineHoldMaster = 178;

QStringList documentPaths(const QTreeWidget* listView)
{
    QStringList paths;
    for (int position = 1; position <= listCount(listView); ++position)
        paths.append(listEntry(listView, position));
    return paths;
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

    if (!guard.condition(104, [&] { return listCount(controls_.listView1) >= 1; })) {
        guard.step(170, [&] { showMessage(QStringLiteral("No files added.")); });
        finish(guard);
        return;
    }

    bool declined = false; // a failing question counts as the answer Yes
    guard.step(106, [&] { declined = WarnIfWordOpen(*controls_.launcher, *controls_.interaction, messageCaption(controls_)); });
    if (declined) {
        finish(guard);
        return;
    }

    QString masterPath;
    QString temporaryPath;
    // Without a master, or without a temporary name that is free, there is nothing to write to.
    if (!guard.step(108, [&] { masterPath = listEntry(controls_.listView2, 1); })
        || !guard.step(110, [&] { temporaryPath = freeTemporaryDocumentPath(FolderOfPath(masterPath)); })
        || !mayStart(guard, masterPath)) {
        finish(guard);
        return;
    }
    std::unique_ptr<MasterHold> hold =
        holdMaster(guard, LineHoldMaster, masterPath, temporaryPath, [this](const QString& text) { showMessage(text); });
    if (!hold) {
        finish(guard);
        return;
    }

    const int documentsRead = steps_.gatherDocuments(guard, temporaryPath.toStdString());
    insertion::InsertionOutcome outcome;
    if (documentsRead > 0)
        outcome = steps_.insertGathered(guard, masterPath.toStdString(), temporaryPath.toStdString());
    guard.step(160, [&] { RemoveFile(temporaryPath, *controls_.interaction); });
    hold.reset();

    guard.step(162, [&] { controls_.pointer->setMode(PointerMode::Default); });
    guard.step(164, [&] { controls_.progressBar1->setValue(0); });
    guard.step(166, [&] { setProgressText(controls_, QStringLiteral("Progress Bar")); });
    guard.step(168, [&] { showMessage(closingMessage(outcome, documentsRead, masterPath)); });
    finish(guard);
}

bool InsertionRun::mayStart(insertion::Statements& guard, const QString& masterPath)
{
    QStringList documents;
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

    bool declined = false;
    guard.step(LineFilesOpenElsewhere, [&] {
        const QStringList files = QStringList{masterPath} + documents;
        declined = WarnIfFilesOpenElsewhere(files, *controls_.interaction, messageCaption(controls_));
    });
    return !declined;
}

QString InsertionRun::closingMessage(const insertion::InsertionOutcome& outcome, int documentsRead,
                                     const QString& masterPath) const
{
    if (outcome.masterSaved)
        return QStringLiteral("Done.");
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
