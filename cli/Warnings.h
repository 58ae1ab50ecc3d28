#pragma once
// Warnings repeat when many documents share a trait (every one of a thousand documents may have
// default fonts that differ from the master's); they are shown once each, with a count.

#include <string>
#include <vector>

namespace cli {

// Each distinct warning once, in order of first appearance; " (seen N times)" added to those
// that came more than once.
std::vector<std::string> summarizeWarnings(const std::vector<std::string>& warnings);

} // namespace cli
