#pragma once
// The run's warnings as the command line prints them: each distinct text once, naming the
// documents it concerns (insertion/WarningSummary.h groups them).

#include "word/WordError.h"

#include <string>
#include <vector>

namespace cli {

// One line for each distinct text, in order of first appearance: the documents it concerns, each
// once ("a.docx, b.docx: text"), at most kNamedDocuments of them, the rest counted.
inline constexpr std::size_t kNamedDocuments = 10;
std::vector<std::string> summarizeWarnings(const std::vector<word::Warning>& warnings);

} // namespace cli
