#pragma once
// Reads a recording launcher's call log as the operations it shows: each instance's calls, from
// its start to its Quit, named by what the instance did. Instances may nest (the master stays
// open while the gathered document is copied), so calls belong to the innermost open instance.

#include <string>
#include <vector>

namespace tessolvane::run::test {

// "copy", "create", "append", "last-one" (recognised by its closing backspace, so only with page
// breaks on), "master" (searched for the marker), or "other".
std::vector<std::string> recordedOperations(const std::vector<std::string>& calls);

// How many recorded calls contain `text`, ignoring letter case.
int countCalls(const std::vector<std::string>& calls, const std::string& text);

} // namespace tessolvane::run::test
