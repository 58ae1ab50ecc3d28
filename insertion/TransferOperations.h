#pragma once
// The operations that carry one document's content through the clipboard (module "Word" in the
// window's error reports). Each of the four file operations starts a word-processor instance of
// its own, does one job and quits it, its statements numbered as the window reports them. The
// page-break and orientation options are read at the moment of each call.
//
// The command line's one-pass insertion shares the pieces that handle one document: the copy,
// the paste into the gathering document, and the page-break ending.

#include "insertion/RunContext.h"

#include <string>

namespace word {
class WordInstance;
}

namespace tessolvane::insertion {

// What a gathering operation adds for its document. Nothing is used when the copy before it
// failed, so that an unreadable document contributes neither the previous document's content
// nor whatever the user had on the clipboard.
enum class Contribution { ClipboardContent, Nothing };

// The statements of a page-break ending: the test of the option, the break, and (for the last of
// several documents) the move to the end and the backspace that take the break back.
struct EndingLines {
    int pageBreaksOn = 0;
    int insertBreak = 0;
    int endOfDocument = 0;
    int backspace = 0;
};

class TransferOperations {
public:
    explicit TransferOperations(const RunContext& context);

    // Clears the clipboard of any earlier fragment, then puts the document's whole content on it.
    // Returns whether the content reached the clipboard.
    bool CopyDocumentByFile(const std::string& path);

    // The gathering operations return whether they ended the document with a page break.
    bool CreateClipboardWithDocumentByFile(const std::string& path, Contribution contribution = Contribution::ClipboardContent);
    bool AppendClipboardToDocumentByFile(const std::string& path, Contribution contribution = Contribution::ClipboardContent);
    // With nothing to contribute, `takeBackTrailingBreak` removes the page break that the
    // document before it left at the end, so that breaks stay between documents only.
    void AppendClipboardToDocumentByFileLastOne(const std::string& path,
                                                Contribution contribution = Contribution::ClipboardContent,
                                                bool takeBackTrailingBreak = false);

    // Pastes at the instance's selection, falling back silently to a plain paste. A failure of
    // the fallback passes to the caller. A clipboard that hands each copy to one paste only has
    // nothing left for a second try: the first failure passes on instead.
    void PasteClipboard(word::WordInstance& instance);

    // PasteClipboard, then the hooks are told of the paste.
    void pasteInto(word::WordInstance& instance);

    // The end of a gathered document's content: a page break when the option is on; for the
    // last of several documents (`lastOfSeveral`) the break is taken back at once, so that
    // breaks stand between documents only. Returns whether the break was inserted.
    bool endGatheredDocument(Statements& statements, const EndingLines& lines, word::WordInstance* instance,
                             bool lastOfSeveral);

private:
    void takeBackPageBreak(Statements& statements, const EndingLines& lines, word::WordInstance* instance);
    std::unique_ptr<Statements> statementsOf(const char* procedure);

    RunContext context_;
};

} // namespace tessolvane::insertion
