#pragma once
// Keeps the last scratch document that was saved and then left in memory, so that opening the
// same file again takes it back instead of reading and parsing it: a run gathers its documents
// in a temporary document that it saves, and opens again, once for every document.
//
// The file decides: the kept document is handed out only while the file is still the one that
// was written (same device, inode, size, modification and change times). Anything else, a file
// replaced, touched or rewritten by somebody, and the document is read from disk as usual.

#include "word/import/FragmentImporter.h"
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
    };

    // Keeps `document`, the content of the file `path` as it was written with identity `written`,
    // in place of whatever was kept before.
    void keep(const std::string& path, const FileIdentity& written, Document document);
    // The document kept for `path`, taken off the shelf, while the file is unchanged since it was
    // written. A kept document whose file changed is let go.
    std::optional<Document> take(const std::string& path);

private:
    struct Kept {
        std::string path;
        FileIdentity written;
        Document document;
    };
    std::optional<Kept> kept_;
};

} // namespace word
