#pragma once
// What tells one version of a file from another without reading it: device, inode, size,
// modification and change times. A file rewritten in place or replaced by another has a
// different identity.

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace word {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // The identity of the file at `path` now, following a symbolic link; empty when it is missing.
    static std::optional<FileIdentity> of(const std::string& path);
    bool operator==(const FileIdentity& other) const;
};

} // namespace word
