#pragma once
// Keeps the last scratch document that was saved and then left in memory, so that opening the
// same file again takes it back instead of reading and parsing it: a run gathers its documents
// in a temporary document that it saves, and opens again, once for every document.
//
// The file decides: the kept document is handed out only while the file is still the one that
// was written (same device, inode, size, modification and change times). Anything else, a file
// replaced, touched or rewritten by somebody, and the document is read from disk as usual.
//
// A kept document may be ahead of its file: a scratch document saved again over the file it was
// taken from stays in memory (see EngineDocument::Save), and its file still holds an earlier,
// complete save. That save is written when asked for (a run's gathering is complete) or when the
// document leaves the shelf for good: another document takes its place, or the shelf ends with
// its launcher. It is never written over a file that somebody else changed or removed since.

#include "word/import/FragmentImporter.h"
#include "word/model/Sections.h"
#include "word/package/FileIdentity.h"
#include "word/package/Package.h"

#include <memory>
#include <optional>
#include <string>

namespace word {

class SavedDocumentShelf {
public:
    struct Document {
        std::shared_ptr<Package> package;
        std::unique_ptr<FragmentImporter> importer; // may be null
        FileIdentity written; // the file as the engine last wrote it
        // What the document knew of the end of its body (see paste::SectionParts), so that the
        // next paste at its end does not look back through all that was gathered before.
        std::optional<sections::Kinds> kindsAtEnd;
        // The package holds a save that its file does not hold yet, written with these options.
        bool aheadOfFile = false;
        SaveOptions saveOptions;
    };

    SavedDocumentShelf() = default;
    SavedDocumentShelf(const SavedDocumentShelf&) = delete;
    SavedDocumentShelf& operator=(const SavedDocumentShelf&) = delete;
    ~SavedDocumentShelf();

    // Keeps `document`, the content of the file `path` as it was written, in place of whatever
    // was kept before (whose pending save is written first).
    void keep(const std::string& path, Document document);
    // The document kept for `path`, taken off the shelf, while the file is unchanged since it was
    // written. A kept document whose file changed is let go, its pending save with it.
    std::optional<Document> take(const std::string& path);
    // Writes the kept document's pending save, which then stays kept as its file's content. A
    // failure leaves the save pending.
    void writePendingSave();

    // Writes `document`'s pending save to `path` when the file there is still the one it wrote;
    // returns whether the file now holds the document. Throws WordError (stage Save); the file is
    // then as it was.
    static bool writePendingSave(const std::string& path, const Document& document);

private:
    struct Kept {
        std::string path;
        Document document;
    };
    // Lets the kept document go; its pending save is written, a failure leaving the earlier one.
    void letGoOfKept();

    std::optional<Kept> kept_;
};

} // namespace word
