#include "cli/Warnings.h"

#include <algorithm>
#include <unordered_map>

namespace cli {

std::vector<std::string> summarizeWarnings(const std::vector<word::Warning>& warnings)
{
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::vector<std::string>> documents;
    for (const word::Warning& warning : warnings) {
        auto [found, added] = documents.try_emplace(warning.text);
        if (added)
            texts.push_back(warning.text);
        std::vector<std::string>& names = found->second;
        if (std::find(names.begin(), names.end(), warning.document) == names.end())
            names.push_back(warning.document);
    }
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        const std::vector<std::string>& names = documents[text];
        std::string line;
        for (std::size_t i = 0; i < names.size() && i < kNamedDocuments; ++i)
            line += (i == 0 ? "" : ", ") + names[i];
        if (names.size() > kNamedDocuments)
            line += " and " + std::to_string(names.size() - kNamedDocuments) + " more";
        lines.push_back(line + ": " + text);
    }
    return lines;
}

} // namespace cli
