#include "cli/Warnings.h"

#include "insertion/WarningSummary.h"

namespace cli {

std::vector<std::string> summarizeWarnings(const std::vector<word::Warning>& warnings)
{
    std::vector<std::string> lines;
    for (const tessolvane::insertion::WarningGroup& group : tessolvane::insertion::groupWarnings(warnings, kNamedDocuments)) {
        std::string line;
        for (std::size_t i = 0; i < group.documents.size(); ++i)
            line += (i == 0 ? "" : ", ") + group.documents[i];
        if (group.unnamed > 0)
            line += " and " + std::to_string(group.unnamed) + " more";
        lines.push_back(line + ": " + group.text);
    }
    return lines;
}

} // namespace cli
