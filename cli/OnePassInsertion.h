#pragma once
// The insertion of tessolvane-insert, in one pass: the master is opened and the marker found
// first (the run's marker step), then every document is read once and gathered, in memory, into
// a new document with the window's own per-document pieces (the copy, the paste, the page-break
// ending of the last document), the gathered content is pasted after the marker, and the result
// is saved once, atomically. The output equals the window's run for the same inputs; what it
// saves is the re-reading and re-writing of the temporary document for every document.

#include "cli/InsertRequest.h"
#include "word/Clipboard.h"
#include "word/WordInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace cli {

struct InsertionJob {
    std::string masterPath;
    std::string marker;
    std::vector<std::string> documents;
    bool pageBreaks = false;
    word::Orientation orientation = word::Orientation::Portrait;
    // Empty: save the master in place, in the format it was read in.
    std::string outputPath;
    // The format of outputPath (saveFormatForPath).
    word::SaveFormat outputFormat = word::SaveFormat::Docx;
    // Threads in all, the importing one included: the others read documents ahead. 0: one per
    // processor. The result is the same for every count.
    unsigned threads = 1;
};

// Called before each document is read (how many are done, how many in all, the document's path),
// and once more when all are gathered and the result is being written (done == total, path "").
using ProgressCallback = std::function<void(std::size_t done, std::size_t total, const std::string& path)>;

// How the command line's clipboard hands copies over: each is pasted once, so that the gathered
// document is emptied while the master receives it instead of being held twice.
inline constexpr word::InMemoryClipboard::Pasting kClipboardPasting = word::InMemoryClipboard::Pasting::Once;

// Runs the job with the launcher's instances and the clipboard they copy to and paste from.
// Returns what the engine could not carry over (one sentence each, with the document it
// concerns). Throws RunError; the master and the output file are then as they were.
std::vector<word::Warning> insertInOnePass(word::Launcher& launcher, word::Clipboard& clipboard, const InsertionJob& job,
                                         const ProgressCallback& progress = {});

// The threads a run uses in all for a requested count: 0 asks for one per processor.
unsigned threadsFor(unsigned requested);

// Opens the master and finds the marker, as a run would, and changes nothing. Throws RunError.
void checkMasterAndMarker(word::Launcher& launcher, word::Clipboard& clipboard, const std::string& masterPath,
                          const std::string& marker);

} // namespace cli
