#include "Namespaces.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace word::ns {

namespace {

const std::pair<const char*, const char*> kUsualPrefixes[] = {
    {"w", W}, {"r", R}, {"mc", MC}, {"o", O}, {"w14", W14},
};

bool isDeclaration(const char* attributeName)
{
    return std::strncmp(attributeName, "xmlns:", 6) == 0;
}

std::vector<std::string> splitWords(const char* text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

std::string_view localName(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

std::string_view prefixOf(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? std::string_view(qualifiedName, colon - qualifiedName) : std::string_view();
}

NamespaceMap::NamespaceMap(pugi::xml_node root)
{
    for (pugi::xml_attribute attribute : root.attributes()) {
        if (isDeclaration(attribute.name()))
            bindings_.emplace_back(attribute.name() + 6, attribute.value());
    }
    for (const auto& [prefix, uri] : kUsualPrefixes) {
        if (uriOf(prefix).empty())
            bindings_.emplace_back(prefix, uri);
    }
}

std::string_view NamespaceMap::uriOf(std::string_view prefix) const
{
    for (const auto& [known, uri] : bindings_) {
        if (known == prefix)
            return uri;
    }
    return {};
}

bool NamespaceMap::is(const char* qualifiedName, const char* uri, std::string_view local) const
{
    return localName(qualifiedName) == local && inNamespace(qualifiedName, uri);
}

bool NamespaceMap::inNamespace(const char* qualifiedName, const char* uri) const
{
    const std::string_view prefix = prefixOf(qualifiedName);
    return !prefix.empty() && uriOf(prefix) == uri;
}

std::string NamespaceMap::qualify(const char* uri, std::string_view local) const
{
    for (const auto& [prefix, bound] : bindings_) {
        if (bound == uri)
            return prefix + ":" + std::string(local);
    }
    return std::string(local);
}

std::vector<std::string> mergeDeclarations(pugi::xml_node destinationRoot, pugi::xml_node sourceRoot)
{
    std::vector<std::string> conflicts;
    std::set<std::string> declared;
    for (pugi::xml_attribute attribute : sourceRoot.attributes()) {
        if (!isDeclaration(attribute.name()) || std::strcmp(attribute.value(), Gathering) == 0)
            continue;
        pugi::xml_attribute existing = destinationRoot.attribute(attribute.name());
        if (!existing)
            destinationRoot.append_attribute(attribute.name()).set_value(attribute.value());
        else if (std::strcmp(existing.value(), attribute.value()) != 0)
            conflicts.emplace_back(attribute.name() + 6);
    }

    const NamespaceMap sourceNames(sourceRoot);
    const std::string sourceIgnorable = sourceNames.qualify(MC, "Ignorable");
    pugi::xml_attribute ignorableInSource = sourceRoot.attribute(sourceIgnorable.c_str());
    if (!ignorableInSource)
        return conflicts;

    const NamespaceMap destinationNames(destinationRoot);
    const std::string destinationIgnorable = destinationNames.qualify(MC, "Ignorable");
    const std::string mcDeclaration = "xmlns:" + std::string(prefixOf(destinationIgnorable.c_str()));
    if (!destinationRoot.attribute(mcDeclaration.c_str()))
        destinationRoot.append_attribute(mcDeclaration.c_str()).set_value(MC);
    pugi::xml_attribute ignorable = destinationRoot.attribute(destinationIgnorable.c_str());
    if (!ignorable)
        ignorable = destinationRoot.append_attribute(destinationIgnorable.c_str());
    std::vector<std::string> prefixes = splitWords(ignorable.value());
    for (const std::string& prefix : splitWords(ignorableInSource.value())) {
        bool known = false;
        for (const std::string& present : prefixes)
            known = known || present == prefix;
        if (!known && destinationRoot.attribute(("xmlns:" + prefix).c_str()) && prefix != GatheringPrefix)
            prefixes.push_back(prefix);
    }
    std::string joined;
    for (const std::string& prefix : prefixes)
        joined += (joined.empty() ? "" : " ") + prefix;
    ignorable.set_value(joined.c_str());
    return conflicts;
}

void declareGathering(pugi::xml_node root)
{
    const std::string declaration = std::string("xmlns:") + GatheringPrefix;
    if (root.attribute(declaration.c_str()))
        return;
    root.append_attribute(declaration.c_str()) = Gathering;
    const NamespaceMap names(root);
    const std::string ignorableName = names.qualify(MC, "Ignorable");
    const std::string mcDeclaration = "xmlns:" + std::string(prefixOf(ignorableName.c_str()));
    if (!root.attribute(mcDeclaration.c_str()))
        root.append_attribute(mcDeclaration.c_str()) = MC;
    pugi::xml_attribute ignorable = root.attribute(ignorableName.c_str());
    if (!ignorable)
        ignorable = root.append_attribute(ignorableName.c_str());
    const std::string value = ignorable.value();
    ignorable.set_value((value.empty() ? std::string(GatheringPrefix) : value + " " + GatheringPrefix).c_str());
}

} // namespace word::ns

namespace word {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

long number(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

} // namespace word
