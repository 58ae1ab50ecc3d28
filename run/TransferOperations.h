#pragma once
// The transfer operations (module "Word" in the error reports) as the window runs them: each
// statement guarded by the window's error report, the options and the busy pointer those of the
// window's controls.

#include "insertion/TransferOperations.h"
#include "run/GuardedStatements.h"
#include "run/RunControls.h"
#include "run/WindowHooks.h"

#include <QString>

namespace tessolvane::run {

using insertion::Contribution;

class TransferOperations {
public:
    explicit TransferOperations(RunControls controls);
    TransferOperations(const TransferOperations&) = delete;
    TransferOperations& operator=(const TransferOperations&) = delete;

    bool CopyDocumentByFile(const QString& path);
    bool CreateClipboardWithDocumentByFile(const QString& path, Contribution contribution = Contribution::ClipboardContent);
    bool AppendClipboardToDocumentByFile(const QString& path, Contribution contribution = Contribution::ClipboardContent);
    void AppendClipboardToDocumentByFileLastOne(const QString& path, Contribution contribution = Contribution::ClipboardContent,
                                                bool takeBackTrailingBreak = false);
    void PasteClipboard(word::WordInstance& instance);

private:
    RunControls controls_;
    WindowHooks hooks_;
    GuardedProcedures procedures_;
    insertion::TransferOperations operations_;
};

} // namespace tessolvane::run
