#pragma once
// The folder scan behind the window's "Add All Word Files In Folder", its folder drops and the
// command line's folders, with one rule: the breadth-first walk GetSubDirectories2016 and the
// folder-file pass that turns the walked folders into the paths of their files.
//
// The rule. A folder stands for the matching files in it and in its subfolders at any depth:
// breadth first (the folder's own files, then those of its subfolders, then of theirs, ...),
// each folder's files and subfolders sorted by name ignoring letter case. Left out are files
// whose names begin with "~" (lock files), hidden files (names beginning with "."; a link to a
// file is kept), anything that is not a regular file, subfolders whose names hold a control
// character, a "?" or bytes that are not UTF-8, and folders reached a second time through links.
// A folder that cannot be read is left out.
//
// Paths are the file system's bytes (UTF-8); folders in the lists end with "/".

#include "files/FileAttributes.h"

#include <functional>
#include <string>
#include <vector>

namespace tessolvane::files {

// What the scan does around its work: the window yields to its event loop and reports failures
// with its procedure's location and statement numbers; the command line warns about folders left
// out. The defaults do nothing and run statements as they are.
class ScanHooks {
public:
    virtual ~ScanHooks() = default;

    // Once per examined folder, once per enumerated subfolder, once per gathered folder.
    virtual void yield() {}
    // The numbered statements of the way back (154 to 160), guarded or not by the caller.
    virtual bool step(int line, const std::function<void()>& statement);
    virtual bool condition(int line, const std::function<bool()>& test);
    // A failure while examining a folder before the skip rule is armed, with the statement number
    // it happened at (`description` is what() of the failure).
    virtual void failed(const std::string& description, int line) {}
    // A folder that cannot be read (permission denied, vanished), taken out of the list.
    virtual void leftOut(const std::string& folder, const FileAccessError& failure) {}
};

// Extends folders (each entry a folder path ending with "/") in place, breadth first: the
// entries given, then every first-level subfolder, then every second-level one. Skipped:
// subfolders with odd characters, "?" or an over-long name, hidden system folders (never found on
// this platform), and every directory already reached in this scan (through links), so link
// loops end. An entry that cannot be read is removed from folders and told to leftOut.
void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, ScanHooks& hooks);

// The names of the files in folder (with or without a trailing "/") that match pattern and that
// FileCanBeOpened accepts; no folders. Sorted by name, ignoring case. An unreadable or missing
// folder gives an empty list.
std::vector<std::string> GetFilesInFolder(std::string folder, const std::string& pattern);

// Runs one numbered statement of the calling procedure, guarded or not.
using StatementRunner = std::function<void(int line, const std::function<void()>& statement)>;

// The folder-file pass: for each folder of the list (in order) and each of its files matching
// pattern (GetFilesInFolder's order), hands `add` the path (the folder, "/", the name) unless the
// name begins with "~" or the file's attribute value is exactly hidden + archive (34). `add` runs
// inside statement 132. Does not yield.
void AppendFilesOfFolders(const std::vector<std::string>& folders, const std::string& pattern,
                          const std::function<void(const std::string& path)>& add, const StatementRunner& run);

} // namespace tessolvane::files
