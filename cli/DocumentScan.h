#pragma once
// Turns the documents and folders of the command line into the ordered list of files to insert.
// A file stands for itself. A folder stands for its files with the extension, and those of its
// subfolders, by the folder scan's one rule (files/FolderScan.h), which the window's "Add All
// Word Files In Folder" follows too. A subfolder that cannot be read is left out with a warning.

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

// `extension` is compared without regard to case and may hold the wildcards "*" and "?"
// ("doc*"); "*" takes every file. Throws ScanError for an item that does not exist and for a
// folder given that cannot be read.
ScanResult scanDocuments(const std::vector<std::string>& items, const std::string& extension);

} // namespace cli
