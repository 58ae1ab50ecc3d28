#pragma once
// The operations that carry one document's content through the clipboard (module "Word" in the
// error reports). Each of the four file operations starts a word-processor instance of its own,
// does one job and quits it; each is guarded: a failing step is reported with the operation's
// location and line number and the operation goes on with its next step. The page-break and
// orientation options are read from the window at the moment of each call.

#include "run/RunControls.h"

namespace word {
class WordInstance;
}

namespace tessolvane::run {

// What a gathering operation adds for its document. Nothing is used when the copy before it
// failed, so that an unreadable document contributes neither the previous document's content
// nor whatever the user had on the clipboard.
enum class Contribution { ClipboardContent, Nothing };

class TransferOperations {
public:
    explicit TransferOperations(RunControls controls);

    // Clears our fragment from the clipboard, then puts the document's whole content on it.
    // Returns whether the content reached the clipboard.
    bool CopyDocumentByFile(const QString& path);

    // The gathering operations return whether they ended the document with a page break.
    bool CreateClipboardWithDocumentByFile(const QString& path, Contribution contribution = Contribution::ClipboardContent);
    bool AppendClipboardToDocumentByFile(const QString& path, Contribution contribution = Contribution::ClipboardContent);
    // With nothing to contribute, `takeBackTrailingBreak` removes the page break that the
    // document before it left at the end, so that breaks stay between documents only.
    void AppendClipboardToDocumentByFileLastOne(const QString& path, Contribution contribution = Contribution::ClipboardContent,
                                                bool takeBackTrailingBreak = false);

    // Pastes at the instance's selection, falling back silently to a plain paste. A failure of
    // the fallback passes to the caller.
    void PasteClipboard(word::WordInstance& instance);

private:
    void busy() const;

    RunControls controls_;
};

} // namespace tessolvane::run
