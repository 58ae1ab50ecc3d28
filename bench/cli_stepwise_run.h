#pragma once
// The window's insertion run as its transfer operations drive the word surface, call for call:
// every document is opened in an instance of its own and copied; the first one creates the
// temporary document (with the chosen orientation), the others are appended to it, each time in
// a fresh instance that opens, pastes, saves and quits; then the master is opened, the marker
// found, the temporary document copied and pasted after it, and the master saved in place.
// Used to measure that run and as the reference that the command line's output must equal.

#include "surface/WordInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace cli_bench {

struct StepwiseOptions {
    bool pageBreaks = false;
    bool portrait = true;
};

// Told, after every paste, each warning of the document pasted into; each names the document it
// concerns.
using PasteWarnings = std::function<void(const word::Warning& warning)>;

// Changes `masterPath` in place; `temporaryPath` is the gathering document, removed at the end.
// Unlike the window, which reports a failing step and goes on, any failure here throws
// (WordError from the engine, std::runtime_error when the marker is not found).
void runStepwiseInsertion(word::Launcher& launcher, const std::string& masterPath, const std::string& marker,
                          const std::vector<std::string>& documents, const std::string& temporaryPath,
                          const StepwiseOptions& options, const PasteWarnings& warnings = {});

} // namespace cli_bench
