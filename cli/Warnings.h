#pragma once
// Warnings repeat when many documents share a trait (every one of a thousand documents may have
// default fonts that differ from the master's): each is said once, naming the documents it
// concerns.

#include "word/WordError.h"

#include <string>
#include <vector>

namespace cli {

// One line for each distinct text, in order of first appearance: the documents it concerns, each
// once ("a.docx, b.docx: text"), at most kNamedDocuments of them, the rest counted.
inline constexpr std::size_t kNamedDocuments = 10;
std::vector<std::string> summarizeWarnings(const std::vector<word::Warning>& warnings);

} // namespace cli
