#pragma once
// Replaces a file so that readers see either the old content or the new, never half of it:
// write a temporary file beside the target, flush it to disk, give it the target's permissions,
// rename it over the target. On any failure the target is unchanged and the temporary file is
// removed.

#include "word/ReadOnlyFile.h"
#include "word/WordError.h"
#include "word/package/ByteOutput.h"
#include "word/package/FileIdentity.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace word {

// Writes part of a buffer to a file descriptor, as ::write does: the count written, or -1 with
// errno set. Tests pass one that fails part way.
using WriteFunction = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Synced forces the new file and its folder entry to disk before returning; Unsynced leaves that
// to the system (for scratch files: the replacement is still atomic, only a power cut may lose it).
enum class Durability { Synced, Unsynced };

// Writes what `produce` hands to `out` (which may go back to overwrite bytes it wrote before).
// Throws WordError(Save, path, reason). A symbolic link is followed, so the file it names is
// replaced and the link stays. A read-only existing file (isReadOnlyFile) is refused. An exception from `produce`
// leaves the target unchanged and passes on.
//
// With `unchangedSince`, the identity of the target when it was read, the target is replaced only
// while it is still that file: checked before writing and again right before the rename. A target
// that another program saved (or removed) in between is left as it is, and WordError(Changed, ...)
// is thrown.
void writeFileAtomically(const std::string& path, const std::function<void(ByteOutput& out)>& produce,
                         const WriteFunction& write = {}, Durability durability = Durability::Synced,
                         const std::optional<FileIdentity>& unchangedSince = std::nullopt);

// The WordError of a save refused because the file changed after it was read.
WordError changedSinceReadError(const std::string& path);

} // namespace word
