#pragma once
// Small path and file helpers. The splitting and repairing helpers take a path style: Native
// (this platform: '/' on POSIX) or Windows (backslash, drive roots, the leading pair of a
// network path). None of them reports a failure except through its result.

#include <QString>

namespace tessolvane {

class Interaction;

enum class PathStyle { Native, Windows, Posix };

// True when a file or a folder exists at the path; false for "", missing or inaccessible paths.
bool FileExists(const QString& path);
// True when the path names a folder; false for files and for anything that cannot be examined.
bool IsFolder(const QString& path);
// The text after the last separator; the whole path without one; "" after a trailing separator.
QString FileNameOfPath(const QString& path, PathStyle style = PathStyle::Native);
// The text up to and including the last separator; "" without one. Throws std::overflow_error
// when the last separator lies beyond position 32767.
QString FolderOfPath(const QString& path, PathStyle style = PathStyle::Native);
// Repairs doubled separators of joined paths (see the tests for the exact rules).
QString NormalizePath(const QString& path, PathStyle style = PathStyle::Native);
// Yields once, then deletes the file, forcing read-only files. Never fails.
void RemoveFile(const QString& path, Interaction& interaction);

} // namespace tessolvane
