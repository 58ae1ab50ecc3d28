#include "cli/Warnings.h"

#include <unordered_map>

namespace cli {

std::vector<std::string> summarizeWarnings(const std::vector<std::string>& warnings)
{
    std::vector<std::string> distinct;
    std::unordered_map<std::string, std::size_t> counts;
    for (const std::string& warning : warnings)
        if (counts[warning]++ == 0)
            distinct.push_back(warning);
    for (std::string& warning : distinct)
        if (const std::size_t n = counts[warning]; n > 1)
            warning += " (seen " + std::to_string(n) + " times)";
    return distinct;
}

} // namespace cli
