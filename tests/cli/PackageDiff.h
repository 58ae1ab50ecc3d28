#pragma once
// Compares two .docx packages by meaning, part by part, read with libzip and pugixml (not with
// the engine under test): XML parts as parsed trees (attribute order and whitespace-only text
// ignored), relationship parts and the content-type manifest as sets, every other part by bytes.

#include <set>
#include <string>
#include <vector>

namespace cli_test {

struct DiffOptions {
    // Elements whose text is allowed to differ, such as "dcterms:modified" (a save time).
    std::set<std::string> volatileElements;
};

// The differences, one readable sentence each; empty when the packages are equal.
std::vector<std::string> diffPackages(const std::string& expectedPath, const std::string& actualPath,
                                      const DiffOptions& options = {});

} // namespace cli_test
