#pragma once
// The checks made before any document is read (insertion/RunChecks.h), worded for the command
// line: each problem ends the run with one line and its exit status.

#include <string>
#include <vector>

namespace cli {

// A master that does not exist (ExitUnreadable) or that is also among the documents to insert
// (ExitUsage). Throws RunError.
void checkMaster(const std::string& masterPath, const std::vector<std::string>& documents);

// Fails early when the result cannot be written to `path`: it is a folder, its folder is missing
// or not writable, or it is a read-only file. Throws RunError (ExitNotWritable).
void checkWritable(const std::string& path);

} // namespace cli
