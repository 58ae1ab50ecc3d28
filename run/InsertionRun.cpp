#include "run/InsertionRun.h"

#include "run/NeedObject.h"
#include "run/OpenElsewhere.h"
#include "run/RunChecks.h"
#include "run/TemporaryDocument.h"
#include "run/WordAvailability.h"

#include "shell/PathHelpers.h"
#include "shell/ProcedureGuard.h"
#include "word/WordInstance.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tessolvane::run {

namespace {

// Statements beyond the plain steps: the checks before the run touches anything.
constexpr int LineMasterChecks = 174;
constexpr int LineFilesOpenElsewhere = 176;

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
    , operations_(controls_)
{
}

void InsertionRun::showMessage(const QString& text) const
{
    MessageRequest request;
    request.text = text;
    request.caption = messageCaption(controls_);
    controls_.interaction->showMessage(request);
}

void InsertionRun::finish(ProcedureGuard& guard)
{
    guard.step(172, [&] { runInProgress_ = false; });
}

void InsertionRun::PushButton2_Click()
{
    ProcedureGuard guard(*controls_.interaction,
                         procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Form1"), QStringLiteral("PushButton2_Click")));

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

    const int documentsRead = gather(guard, temporaryPath);
    Outcome outcome;
    if (documentsRead > 0)
        outcome = insertIntoMaster(guard, masterPath, temporaryPath);
    guard.step(160, [&] { RemoveFile(temporaryPath, *controls_.interaction); });

    guard.step(162, [&] { controls_.pointer->setMode(PointerMode::Default); });
    guard.step(164, [&] { controls_.progressBar1->setValue(0); });
    guard.step(166, [&] { setProgressText(controls_, QStringLiteral("Progress Bar")); });
    guard.step(168, [&] { showMessage(closingMessage(outcome, documentsRead, masterPath)); });
    finish(guard);
}

bool InsertionRun::mayStart(ProcedureGuard& guard, const QString& masterPath)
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

int InsertionRun::gather(ProcedureGuard& guard, const QString& temporaryPath)
{
    int count = 0;
    guard.step(112, [&] { count = listCount(controls_.listView1); });

    QString currentPath;
    int documentsRead = 0;
    bool gatheredEndsWithBreak = false;
    for (int i = 1; i <= count; ++i) {
        // A position beyond a list shortened during the run contributes nothing.
        const bool pathRead = guard.step(114, [&] { currentPath = listEntry(controls_.listView1, i); });
        guard.step(116, [&] {
            const int current = listCount(controls_.listView1);
            if (current == 0)
                throw std::domain_error("Division by zero");
            const double percent = static_cast<double>(i) / current * 100.0;
            controls_.progressBar1->setValue(std::clamp(qRound(percent), 0, 100));
        });
        guard.step(118, [&] { setProgressText(controls_, QStringLiteral("Processing: ") + FileNameOfPath(currentPath)); });
        guard.step(120, [&] { controls_.interaction->yield(); });
        guard.step(122, [&] { setBusyPointer(controls_); });

        bool copied = false;
        if (pathRead)
            guard.step(124, [&] { copied = operations_.CopyDocumentByFile(currentPath); });
        guard.step(126, [&] { setBusyPointer(controls_); });

        const Contribution contribution = copied ? Contribution::ClipboardContent : Contribution::Nothing;
        bool endsWithBreak = false;
        if (guard.condition(128, [&] { return i == 1; })) {
            guard.step(130, [&] { endsWithBreak = operations_.CreateClipboardWithDocumentByFile(temporaryPath, contribution); });
        } else if (guard.condition(132, [&] { return i == listCount(controls_.listView1); })) {
            guard.step(134, [&] {
                operations_.AppendClipboardToDocumentByFileLastOne(temporaryPath, contribution, gatheredEndsWithBreak);
            });
        } else {
            guard.step(136, [&] { endsWithBreak = operations_.AppendClipboardToDocumentByFile(temporaryPath, contribution); });
        }
        if (copied) {
            ++documentsRead;
            gatheredEndsWithBreak = endsWithBreak;
        }

        guard.step(138, [&] { setBusyPointer(controls_); });
    }
    return documentsRead;
}

InsertionRun::Outcome InsertionRun::insertIntoMaster(ProcedureGuard& guard, const QString& masterPath, const QString& temporaryPath)
{
    Outcome outcome;
    std::unique_ptr<word::WordInstance> master;
    word::Document* masterDocument = nullptr;

    guard.step(142, [&] { master = controls_.launcher->start(); });
    guard.step(144, [&] { masterDocument = &need(master).documents().Open(masterPath.toStdString()); });
    outcome.masterOpened = masterDocument != nullptr;
    guard.step(146, [&] {
        outcome.marker = controls_.text1->text();
        need(master).selection().find().setText(outcome.marker.toStdString());
    });
    // Only a found marker tells where the user wants the files: otherwise the master stays as it is.
    guard.step(148, [&] { outcome.markerFound = !outcome.marker.isEmpty() && need(master).selection().find().Execute(); });
    if (outcome.markerFound) {
        guard.step(150, [&] { need(master).selection().MoveRight(word::UnitCharacter, 1); });
        bool copied = false;
        guard.step(152, [&] { copied = operations_.CopyDocumentByFile(temporaryPath); });
        const bool pasted = copied && guard.step(154, [&] { operations_.PasteClipboard(need(master)); });
        outcome.masterSaved = pasted && guard.step(156, [&] { need(masterDocument).Save(); });
    }
    guard.step(158, [&] { need(master).Quit(); });
    return outcome;
}

QString InsertionRun::closingMessage(const Outcome& outcome, int documentsRead, const QString& masterPath) const
{
    if (outcome.masterSaved)
        return QStringLiteral("Done.");
    if (documentsRead == 0)
        return nothingReadMessage(masterPath);
    if (outcome.masterOpened && !outcome.markerFound)
        return outcome.marker.isEmpty() ? noMarkerMessage() : markerNotFoundMessage(outcome.marker, masterPath);
    return masterNotChangedMessage(masterPath);
}

} // namespace tessolvane::run
