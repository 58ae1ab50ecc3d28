#include "word/surface/SavedDocumentShelf.h"

#include "word/WordError.h"

namespace word {

SavedDocumentShelf::~SavedDocumentShelf()
{
    letGoOfKept();
}

bool SavedDocumentShelf::writePendingSave(const std::string& path, const Document& document)
{
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    if (!now || !(*now == document.written))
        return false; // removed or replaced by somebody else: theirs stays
    if (document.aheadOfFile)
        document.package->saveFile(path, document.saveOptions);
    return true;
}

void SavedDocumentShelf::writePendingSave()
{
    if (!kept_ || !kept_->document.aheadOfFile)
        return;
    bool written = false;
    try {
        written = writePendingSave(kept_->path, kept_->document);
    } catch (const WordError&) {
        return; // still pending: written again when the document is let go
    }
    const std::optional<FileIdentity> now = FileIdentity::of(kept_->path);
    if (!written || !now) {
        kept_.reset(); // the file is somebody else's
        return;
    }
    kept_->document.aheadOfFile = false;
    kept_->document.written = *now;
}

void SavedDocumentShelf::letGoOfKept()
{
    if (!kept_)
        return;
    try {
        if (kept_->document.aheadOfFile)
            writePendingSave(kept_->path, kept_->document);
    } catch (const WordError&) {
        // The file keeps the last save that reached it; nobody is left to tell.
    }
    kept_.reset();
}

void SavedDocumentShelf::keep(const std::string& path, Document document)
{
    // The previous one first: never two documents held at once. A document kept for the same
    // file is superseded by the new one, which the file now belongs to.
    if (kept_ && kept_->path == path)
        kept_.reset();
    letGoOfKept();
    kept_ = Kept{path, std::move(document)};
}

std::optional<SavedDocumentShelf::Document> SavedDocumentShelf::take(const std::string& path)
{
    if (!kept_ || kept_->path != path)
        return std::nullopt;
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    std::optional<Document> taken;
    if (now && *now == kept_->document.written)
        taken = std::move(kept_->document);
    kept_.reset();
    return taken;
}

} // namespace word
