#include "word/import/Namespaces.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace word::ns {

namespace {

const std::pair<const char*, const char*> kUsualPrefixes[] = {
    {"w", W}, {"r", R}, {"mc", MC}, {"o", O}, {"w14", W14},
};

bool isDeclaration(const char* attributeName)
{
    return attributeName[0] == 'x' && std::strncmp(attributeName, "xmlns:", 6) == 0;
}

// The declarations of a root by name, for looking many names up: an open hash table over the
// root's own strings, made without sorting or a node per entry.
class DeclarationIndex {
public:
    explicit DeclarationIndex(pugi::xml_node root)
    {
        std::size_t count = 0;
        for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute())
            count += isDeclaration(attribute.name()) ? 1 : 0;
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        slots_.resize(size);
        for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            if (!isDeclaration(name))
                continue;
            Slot* slot = &slots_[hashOf(name) & (size - 1)];
            while (slot->name && slot->name != std::string_view(name))
                slot = slot == &slots_.back() ? &slots_.front() : slot + 1;
            if (!slot->name) // the first of a name counts, as for an attribute lookup
                *slot = Slot{name, attribute.value()};
        }
    }

    // The value declared under `name`, or null.
    const char* find(std::string_view name) const
    {
        const Slot* slot = &slots_[hashOf(name) & (slots_.size() - 1)];
        while (slot->name) {
            if (name == slot->name)
                return slot->value;
            slot = slot == &slots_.back() ? &slots_.front() : slot + 1;
        }
        return nullptr;
    }

private:
    struct Slot {
        const char* name = nullptr;
        const char* value = nullptr;
    };
    static std::size_t hashOf(std::string_view name)
    {
        std::size_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash;
    }
    std::vector<Slot> slots_;
};

// The prefix under which `root` writes mc:Ignorable, as NamespaceMap(root).qualify(MC, ...) gives
// it: the first prefix declared for MC; else "mc" unless that prefix stands for something else;
// "" for none.
std::string_view markupCompatibilityPrefix(pugi::xml_node root)
{
    const char* mcBoundTo = nullptr;
    for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        if (!isDeclaration(name))
            continue;
        if (std::strcmp(attribute.value(), MC) == 0)
            return name + 6;
        if (!mcBoundTo && std::strcmp(name + 6, "mc") == 0)
            mcBoundTo = attribute.value();
    }
    return !mcBoundTo || !*mcBoundTo ? std::string_view("mc") : std::string_view();
}

std::vector<std::string> splitWords(const char* text)
{
    std::vector<std::string> words;
    for (const char* at = text; *at;) {
        while (*at && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        const char* start = at;
        while (*at && !std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (at != start)
            words.emplace_back(start, at);
    }
    return words;
}

} // namespace

NamespaceMap::NamespaceMap(pugi::xml_node root)
{
    bindings_.reserve(32);
    text_.reserve(2048);
    for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (const char* name = attribute.name(); isDeclaration(name))
            bind(name + 6, attribute.value());
    }
    for (const auto& [prefix, uri] : kUsualPrefixes) {
        if (uriOf(prefix).empty())
            bind(prefix, uri);
    }
    static const std::string_view kKnownUris[] = {W, R, MC, O, V, W14};
    known_.reserve(std::size(kKnownUris));
    for (const std::string_view uri : kKnownUris)
        known_.push_back(Known{uri.data(), {}, std::nullopt});
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const std::string_view uri = uriIn(bindings_[i]);
        std::size_t at = 0;
        while (at < std::size(kKnownUris) && uri != kKnownUris[at])
            ++at;
        if (at == std::size(kKnownUris))
            continue;
        Known& entry = known_[at];
        const std::string_view prefix = prefixIn(bindings_[i]);
        if (!entry.first)
            entry.first = std::string(prefix);
        // Only the first binding of a prefix counts (see uriOf).
        const bool firstOfPrefix = std::none_of(bindings_.begin(), bindings_.begin() + static_cast<std::ptrdiff_t>(i),
                                                [&](const Binding& earlier) { return prefixIn(earlier) == prefix; });
        if (firstOfPrefix)
            entry.prefixes.emplace_back(prefix);
    }
}

void NamespaceMap::bind(std::string_view prefix, std::string_view uri)
{
    Binding binding;
    binding.prefixAt = static_cast<std::uint32_t>(text_.size());
    binding.prefixSize = static_cast<std::uint32_t>(prefix.size());
    text_.append(prefix);
    binding.uriAt = static_cast<std::uint32_t>(text_.size());
    binding.uriSize = static_cast<std::uint32_t>(uri.size());
    text_.append(uri);
    bindings_.push_back(binding);
}

const NamespaceMap::Known* NamespaceMap::known(const char* uri) const
{
    // Callers pass the constants above, usually at the same address (but each part of the program
    // may hold its own copy of a literal): the address first, then the text.
    for (const Known& entry : known_) {
        if (entry.uri == uri)
            return &entry;
    }
    const std::string_view wanted = uri;
    for (const Known& entry : known_) {
        if (wanted == entry.uri)
            return &entry;
    }
    return nullptr;
}

std::string_view NamespaceMap::uriOf(std::string_view prefix) const
{
    for (const Binding& binding : bindings_) {
        if (prefixIn(binding) == prefix)
            return uriIn(binding);
    }
    return {};
}

bool NamespaceMap::is(const char* qualifiedName, const char* uri, std::string_view local) const
{
    return localName(qualifiedName) == local && inNamespace(qualifiedName, uri);
}

const std::vector<std::string>& NamespaceMap::prefixesOf(const char* uri) const
{
    static const std::vector<std::string> none;
    const Known* entry = known(uri);
    return entry ? entry->prefixes : none;
}

bool NamespaceMap::inNamespace(const char* qualifiedName, const char* uri) const
{
    const std::string_view prefix = prefixOf(qualifiedName);
    if (prefix.empty())
        return false;
    if (const Known* entry = known(uri))
        return std::find(entry->prefixes.begin(), entry->prefixes.end(), prefix) != entry->prefixes.end();
    return uriOf(prefix) == uri;
}

std::string NamespaceMap::qualify(const char* uri, std::string_view local) const
{
    if (const Known* entry = known(uri)) {
        std::string name;
        if (entry->first) {
            name.reserve(entry->first->size() + 1 + local.size());
            name.append(*entry->first).append(1, ':');
        }
        return name.append(local);
    }
    for (const Binding& binding : bindings_) {
        if (uriIn(binding) == uri)
            return std::string(prefixIn(binding)).append(1, ':').append(local);
    }
    return std::string(local);
}

std::string declaredPrefix(pugi::xml_node root, const char* uri, const std::string& wanted)
{
    for (pugi::xml_attribute attribute : root.attributes()) {
        if (isDeclaration(attribute.name()) && attribute.name()[6] && std::strcmp(attribute.value(), uri) == 0)
            return attribute.name() + 6;
    }
    std::string prefix = wanted;
    for (int suffix = 1; root.attribute(("xmlns:" + prefix).c_str()); ++suffix)
        prefix = wanted + std::to_string(suffix);
    root.append_attribute(("xmlns:" + prefix).c_str()).set_value(uri);
    return prefix;
}

void carryDeclarations(pugi::xml_node from, pugi::xml_node copy)
{
    for (pugi::xml_attribute attribute : from.attributes()) {
        if (isDeclaration(attribute.name()) && !copy.attribute(attribute.name()))
            copy.append_attribute(attribute.name()).set_value(attribute.value());
    }
}

void keepBindings(pugi::xml_node copy, pugi::xml_node sourceRoot, const std::vector<std::string>& prefixes)
{
    for (const std::string& prefix : prefixes) {
        const std::string declaration = "xmlns:" + prefix;
        if (!copy.attribute(declaration.c_str()))
            copy.append_attribute(declaration.c_str()).set_value(sourceRoot.attribute(declaration.c_str()).value());
    }
}

std::vector<std::string> mergeDeclarations(pugi::xml_node destinationRoot, pugi::xml_node sourceRoot)
{
    std::vector<std::string> conflicts;
    // The destination's declarations as they were, looked up for each of the source's.
    const DeclarationIndex existing(destinationRoot);
    for (pugi::xml_attribute attribute = sourceRoot.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        if (!isDeclaration(name) || std::strcmp(attribute.value(), Gathering) == 0)
            continue;
        const char* found = existing.find(name);
        if (!found)
            destinationRoot.append_attribute(name).set_value(attribute.value());
        else if (std::strcmp(found, attribute.value()) != 0)
            conflicts.emplace_back(name + 6);
    }

    const std::string_view sourcePrefix = markupCompatibilityPrefix(sourceRoot);
    if (sourcePrefix.empty())
        return conflicts;
    const std::string sourceIgnorable = std::string(sourcePrefix) + ":Ignorable";
    pugi::xml_attribute ignorableInSource = sourceRoot.attribute(sourceIgnorable.c_str());
    if (!ignorableInSource)
        return conflicts;

    const std::string destinationIgnorable = declaredPrefix(destinationRoot, MC, "mc") + ":Ignorable";
    pugi::xml_attribute ignorable = destinationRoot.attribute(destinationIgnorable.c_str());
    if (!ignorable)
        ignorable = destinationRoot.append_attribute(destinationIgnorable.c_str());
    std::vector<std::string> prefixes = splitWords(ignorable.value());
    for (const std::string& prefix : splitWords(ignorableInSource.value())) {
        // Documents of one template bring the prefixes the destination has already.
        if (std::find(prefixes.begin(), prefixes.end(), prefix) != prefixes.end() || prefix == GatheringPrefix)
            continue;
        // Only a prefix that means the same in both: another namespace of the destination's
        // under that prefix must not become ignorable.
        const std::string declaration = "xmlns:" + prefix;
        const pugi::xml_attribute bound = destinationRoot.attribute(declaration.c_str());
        if (bound && std::strcmp(bound.value(), sourceRoot.attribute(declaration.c_str()).value()) == 0)
            prefixes.push_back(prefix);
    }
    std::string joined;
    for (const std::string& prefix : prefixes) {
        if (!joined.empty())
            joined += ' ';
        joined += prefix;
    }
    if (joined != ignorable.value())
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

} // namespace word
