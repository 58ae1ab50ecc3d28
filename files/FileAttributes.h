#pragma once
// The attribute values of files and folders as the folder scan's filters compare them, and the
// test that a path is a file that can be opened.

#include <stdexcept>
#include <string>

namespace tessolvane::files {

// Attribute bits. A file's value is the sum of the bits that apply: directory for folders, hidden
// for names beginning with ".", archive for regular files, read-only when the file is not
// writable, reparse point for symbolic links; system never.
namespace FileAttribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
} // namespace FileAttribute

// A file-system call that failed, with the errno value it gave. what() names the action, the
// path and the reason; reason() is the reason alone.
class FileAccessError : public std::runtime_error {
public:
    FileAccessError(const std::string& action, const std::string& path, int errorNumber);
    // Permission denied or path not found: the cases the folder scan's skip rule clears.
    bool isDeniedOrNotFound() const;
    std::string reason() const;

private:
    int errorNumber_;
};

// The attribute value of a file or folder. Throws FileAccessError when it cannot be read.
int FileAttributes(const std::string& path);

// True when the path names an existing regular file (links followed). Never fails. Folders,
// devices, pipes and sockets give false, as do paths that hold a NUL.
bool FileCanBeOpened(const std::string& path);

// The platform's longest path, in bytes.
int pathLimit();

} // namespace tessolvane::files
