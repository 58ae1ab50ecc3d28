#pragma once
// What one run of tessolvane-insert is asked to do, as parsed from its arguments.

#include "word/Orientation.h"

#include <string>
#include <vector>

namespace cli {

struct InsertRequest {
    std::string masterPath;
    std::string marker;
    // Documents and folders in the order given; folders are expanded by DocumentScan.
    std::vector<std::string> items;
    // Extension of the files taken from folders, without its dot; "*" takes every file.
    std::string extension = "docx";
    bool pageBreaks = false;
    word::Orientation orientation = word::Orientation::Portrait;
    // Where the result goes; empty means the master itself, changed in place.
    std::string outputPath;
    // Threads that read the documents, the importing one included; 0: one per processor.
    unsigned threads = 0;
    bool dryRun = false;
    bool forceProgress = false;
    bool showHelp = false;
    bool showVersion = false;
};

} // namespace cli
