#pragma once
// Turns the documents and folders of the command line into the ordered list of files to insert.
// A file stands for itself. A folder stands for its matching files and those of its subfolders,
// breadth first: the folder's own files, then every first-level subfolder's, then every
// second-level one's, and so on; files and subfolders sorted by name (byte order). Names that
// begin with "~" (lock files) or "." (hidden) are left out, files and folders alike. A folder
// reached a second time through a link is not scanned again.

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A named document or folder that does not exist or cannot be read.
class ScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScanResult {
    std::vector<std::string> files;
    // Subfolders that could not be read and were left out, one sentence each.
    std::vector<std::string> warnings;
};

// `extension` is compared without regard to case and may hold the wildcards of a file-name
// pattern ("doc*"); "*" takes every file. Throws ScanError for an item that does not exist.
ScanResult scanDocuments(const std::vector<std::string>& items, const std::string& extension);

} // namespace cli
