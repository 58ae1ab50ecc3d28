#include "run/TransferOperations.h"

#include <utility>

namespace tessolvane::run {

TransferOperations::TransferOperations(RunControls controls)
    : controls_(std::move(controls))
    , hooks_(controls_)
    , procedures_(*controls_.interaction)
    , operations_({*controls_.launcher, *controls_.clipboard, procedures_, hooks_, hooks_})
{
}

bool TransferOperations::CopyDocumentByFile(const QString& path)
{
    return operations_.CopyDocumentByFile(path.toStdString());
}

bool TransferOperations::CreateClipboardWithDocumentByFile(const QString& path, Contribution contribution)
{
    return operations_.CreateClipboardWithDocumentByFile(path.toStdString(), contribution);
}

bool TransferOperations::AppendClipboardToDocumentByFile(const QString& path, Contribution contribution)
{
    return operations_.AppendClipboardToDocumentByFile(path.toStdString(), contribution);
}

void TransferOperations::AppendClipboardToDocumentByFileLastOne(const QString& path, Contribution contribution,
                                                                bool takeBackTrailingBreak)
{
    operations_.AppendClipboardToDocumentByFileLastOne(path.toStdString(), contribution, takeBackTrailingBreak);
}

void TransferOperations::PasteClipboard(word::WordInstance& instance)
{
    operations_.PasteClipboard(instance);
}

} // namespace tessolvane::run
