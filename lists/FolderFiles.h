#pragma once
// The file-level tests of the folder scan: attribute values, the openable-file test, the odd-name
// test and the listing of one folder's files, with the encoding, name order and folder handle
// that the scan's own listings share. Names and paths are the locale's encoding (UTF-8): a name
// whose bytes are not valid UTF-8 cannot be represented and is treated as such.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <dirent.h>
#include <optional>
#include <stdexcept>

namespace tessolvane::lists {

// Attribute bits as the filters compare them. A file's value is the sum of the bits that apply:
// directory for folders, hidden for names beginning with ".", archive for regular files,
// read-only when the file is not writable, reparse point for symbolic links; system never.
namespace FileAttribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
} // namespace FileAttribute

// A file-system call that failed, with the errno value it gave.
class FileAccessError : public std::runtime_error {
public:
    FileAccessError(const QString& action, const QString& path, int errorNumber);
    // Permission denied or path not found: the cases the folder scan's skip rule clears.
    bool isDeniedOrNotFound() const;

private:
    int errorNumber_;
};

// The attribute value of a file or folder. Throws FileAccessError when it cannot be read.
int FileAttributes(const QString& path);

// True when the path names an existing regular file (links followed). Never fails. Folders,
// devices, pipes and sockets give false, as do paths the locale cannot encode.
bool FileCanBeOpened(const QString& path);

// True when a folder name must not be scanned: a control character (below 32, or 127 to 159),
// a "?", or a character the locale's encoding cannot represent (a lone surrogate).
bool HasOddCharacters(const QString& name);

// The name decoded from the file system's bytes, or nothing when the bytes are not valid UTF-8.
std::optional<QString> decodeFileName(const QByteArray& bytes);

// The encoded form of a path, or nothing when it holds a character UTF-8 cannot carry or a NUL.
std::optional<QByteArray> encodePath(const QString& path);

// The order of the scan's listings: by name ignoring letter case; names that differ only in case
// by their character codes.
bool lessIgnoringCase(const QString& a, const QString& b);

// Closes a folder opened with opendir, for std::unique_ptr<DIR, DirCloser>.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The platform's longest path, in bytes of the encoded form.
int pathLimit();

// Matches a file name against a pattern of "*" and "?" wildcards, ignoring letter case as the
// folder scan's listings do; "*.*" matches every name, also one without a dot.
bool MatchesPattern(const QString& name, const QString& pattern);

// The names of the files in folder (with or without a trailing "/") that match pattern and that
// FileCanBeOpened accepts; no folders. Sorted by name, ignoring case. An unreadable or missing
// folder gives an empty list.
QStringList GetFilesInFolder(QString folder, const QString& pattern);

} // namespace tessolvane::lists
