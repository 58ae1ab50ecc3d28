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
// Repairs the doubled separator that joining a root folder and a name leaves behind: every pair
// of separators becomes one, scanning once from the left (a run of n keeps n/2, rounded up). A
// leading run of separators becomes exactly two in Windows style (a network path's prefix) and
// one '/' in POSIX style.
QString NormalizePath(const QString& path, PathStyle style = PathStyle::Native);
// Yields once, then deletes the file, making a read-only file writable when the plain removal
// fails. Never fails and never removes a folder.
void RemoveFile(const QString& path, Interaction& interaction);

} // namespace tessolvane
