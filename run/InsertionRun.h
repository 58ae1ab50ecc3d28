#pragma once
// The insertion run behind "Start Inserting": every listed document, in list order, is gathered
// into a temporary document beside the master, which is then pasted right after the first
// occurrence of the marker text, and the master is saved in place. Guarded: a failing step is
// reported with its line number and the run goes on, except where going on would change the
// master at a place the user did not choose or would write with no master at all. The gathering
// and the insertion are the library's (insertion::InsertionSteps), run under this guard.
//
// Before anything is touched the run refuses what it can see will fail (no master, a master that
// is missing, listed, read-only or cannot be written back, no marker), asks when a word processor
// holds one of its files, and reads every document once (converting those in other formats
// together), asking before it leaves out those that cannot be read. "Done." ends only a run that
// inserted every listed document; any other end says what is missing.

#include "insertion/InsertionSteps.h"
#include "run/GuardedStatements.h"
#include "run/RunControls.h"
#include "run/WindowHooks.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace word {
class PreparedRun;
}

namespace tessolvane::run {

class InsertionRun {
public:
    explicit InsertionRun(RunControls controls);
    InsertionRun(const InsertionRun&) = delete;
    InsertionRun& operator=(const InsertionRun&) = delete;

    // The click handler of PushButton2. A click while a run yields to the event loop does nothing.
    void PushButton2_Click();

    bool RunInProgress() const { return runInProgress_; }

private:
    // Checks that can stop the run before anything is touched; reads the listed documents into
    // `documents`. Returns false to stop.
    bool mayStart(insertion::Statements& run, const QString& masterPath, QStringList& documents);
    // Reads the master and every document before the gathering. Returns false to stop; else
    // `leftOut` holds the documents the user chose to leave out.
    bool prepare(insertion::Statements& run, const QString& masterPath, const QStringList& documents,
                 word::PreparedRun& prepared, QStringList& leftOut);
    void showClosingMessages(insertion::Statements& run, const insertion::InsertionOutcome& outcome,
                             int documentsRead, const QString& masterPath, const QStringList& documents,
                             const QStringList& leftOut);
    QString failureMessage(const insertion::InsertionOutcome& outcome, int documentsRead, const QString& masterPath) const;
    void showMessage(const QString& text) const;
    void finish(insertion::Statements& run);

    RunControls controls_;
    WindowHooks hooks_;
    GuardedProcedures procedures_;
    insertion::InsertionSteps steps_;
    bool runInProgress_ = false;
};

} // namespace tessolvane::run
