#include "SavedDocumentShelf.h"

#include <sys/stat.h>

namespace word {

std::optional<FileIdentity> FileIdentity::of(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    identity.changed = st.st_ctim;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified)
        && same(changed, other.changed);
}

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
