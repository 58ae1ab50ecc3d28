#pragma once
// The checks made before a run touches anything. A run changes the master in place (or writes
// its result to another file), so every problem that can be seen before it starts stops it,
// named with the file or folder it concerns. The window and the command line each word it in
// their own way.

#include <optional>
#include <string>
#include <vector>

namespace tessolvane::insertion {

struct RunProblem {
    enum class Kind {
        MasterMissing,     // `path` is the master, which does not exist
        MasterListed,      // `path` is the master, which is also among the documents to insert
        TargetIsFolder,    // `path` is to be written but is a folder
        FolderMissing,     // `path` is the folder of the file to be written, which does not exist
        FolderNotWritable, // `path` is that folder, which cannot be written to
        TargetReadOnly,    // `path` is to be written but is a read-only file (the engine's rule)
    };
    Kind kind;
    std::string path;
};

// A master that does not exist, or that is among `documents` (the same file also through links,
// "." and ".." parts or another hard link; a document that does not exist is compared as
// written, made absolute).
std::optional<RunProblem> masterProblem(const std::string& masterPath, const std::vector<std::string>& documents);

// What keeps a run from writing `path` in the end: it is a folder, its folder is missing or
// cannot be written to (the result is written beside it first), or it is a read-only file.
std::optional<RunProblem> writeProblem(const std::string& path);

} // namespace tessolvane::insertion
