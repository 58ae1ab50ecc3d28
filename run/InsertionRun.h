#pragma once
// The insertion run behind "Start Inserting": every listed document, in list order, is gathered
// into a temporary document beside the master, which is then pasted right after the first
// occurrence of the marker text, and the master is saved in place. Guarded: a failing step is
// reported with its line number and the run goes on, except where going on would change the
// master at a place the user did not choose or would write with no master at all.

#include "run/RunControls.h"
#include "run/TransferOperations.h"

#include <QString>

namespace tessolvane {
class ProcedureGuard;
}

namespace tessolvane::run {

class InsertionRun {
public:
    explicit InsertionRun(RunControls controls);

    // The click handler of PushButton2. A click while a run yields to the event loop does nothing.
    void PushButton2_Click();

    bool RunInProgress() const { return runInProgress_; }

private:
    struct Outcome {
        bool masterOpened = false;
        bool markerFound = false;
        bool masterSaved = false;
        QString marker;
    };

    // Checks that can stop the run before anything is touched. Returns false to stop.
    bool mayStart(ProcedureGuard& guard, const QString& masterPath);
    // Gathers every listed document into `temporaryPath`; returns how many could be read.
    int gather(ProcedureGuard& guard, const QString& temporaryPath);
    Outcome insertIntoMaster(ProcedureGuard& guard, const QString& masterPath, const QString& temporaryPath);
    QString closingMessage(const Outcome& outcome, int documentsRead, const QString& masterPath) const;
    void showMessage(const QString& text) const;
    void finish(ProcedureGuard& guard);

    RunControls controls_;
    TransferOperations operations_;
    bool runInProgress_ = false;
};

} // namespace tessolvane::run
