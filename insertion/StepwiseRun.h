#pragma once
// The window's insertion run without a window, call for call: every listed document is opened in
// an instance of its own and copied; the first one creates the temporary document (with the
// chosen orientation), the others are appended to it, each time in a fresh instance that opens,
// pastes, saves and quits; then the master is opened, the marker found, the temporary document
// copied and pasted after it, and the master saved in place. The benchmark measures it, the
// output checks read what it writes, and the command line's tests hold the one-pass insertion
// against it.

#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"

#include <string>

namespace word {
class Clipboard;
class Launcher;
}

namespace tessolvane::insertion {

// Runs statements 112 to 158 with plain statements, then removes the temporary document.
// `documents` lists the documents and is told of every paste. Unlike the window, which reports a
// failing statement and goes on, any failure here throws (WordError from the engine,
// std::runtime_error when the marker is not found; the master is then unchanged).
void runStepwise(word::Launcher& launcher, word::Clipboard& clipboard, const InsertOptions& options,
                 RunHooks& documents, const std::string& masterPath, const std::string& temporaryPath);

} // namespace tessolvane::insertion
