#pragma once
// Warnings repeat when many documents share a trait (every one of a thousand documents may have
// default fonts that differ from the master's): each distinct text is said once, with the
// documents it concerns. The command line prints the groups as lines, the window shows them in
// one message at the end of a run.

#include "word/WordError.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessolvane::insertion {

struct WarningGroup {
    std::string text;
    // The documents the text concerns, each once, in order of first appearance; at most the
    // number asked for.
    std::vector<std::string> documents;
    // How many more documents it concerns.
    std::size_t unnamed = 0;
};

// One group for each distinct text, in order of first appearance.
std::vector<WarningGroup> groupWarnings(const std::vector<word::Warning>& warnings, std::size_t namedAtMost);

} // namespace tessolvane::insertion
