#include "word/surface/SavedDocumentShelf.h"

namespace word {

void SavedDocumentShelf::keep(const std::string& path, const FileIdentity& written, Document document)
{
    kept_.reset(); // the previous one first: never two documents held at once
    kept_ = Kept{path, written, std::move(document)};
}

std::optional<SavedDocumentShelf::Document> SavedDocumentShelf::take(const std::string& path)
{
    if (!kept_ || kept_->path != path)
        return std::nullopt;
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    std::optional<Document> taken;
    if (now && *now == kept_->written)
        taken = std::move(kept_->document);
    kept_.reset();
    return taken;
}

} // namespace word
