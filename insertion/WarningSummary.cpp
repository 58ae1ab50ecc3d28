#include "insertion/WarningSummary.h"

#include <algorithm>
#include <unordered_map>

namespace tessolvane::insertion {

std::vector<WarningGroup> groupWarnings(const std::vector<word::Warning>& warnings, std::size_t namedAtMost)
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
    std::vector<WarningGroup> groups;
    groups.reserve(texts.size());
    for (const std::string& text : texts) {
        std::vector<std::string>& names = documents[text];
        WarningGroup group;
        group.text = text;
        if (names.size() > namedAtMost) {
            group.unnamed = names.size() - namedAtMost;
            names.resize(namedAtMost);
        }
        group.documents = std::move(names);
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace tessolvane::insertion
