#pragma once
// Namespace handling for imported XML. pugixml keeps qualified names as written, so a part's
// prefixes are looked up in the declarations of its root element (every producer we know puts
// them there); the usual prefixes serve when a root declares nothing.

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace word::ns {

inline constexpr const char* W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* MC = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr const char* O = "urn:schemas-microsoft-com:office:office";
inline constexpr const char* V = "urn:schemas-microsoft-com:vml";
// Our own marks in a gathering document (an ignorable namespace, never carried into another
// document): see kSectionSourceAttribute.
inline constexpr const char* Gathering = "urn:tessolvane:gathering";
inline constexpr const char* GatheringPrefix = "tg";
inline constexpr const char* W14 = "http://schemas.microsoft.com/office/word/2010/wordml";

// The prefix of a qualified name ("w:p" gives "w", "p" gives ""). Asked for every element and
// attribute an import walks, so found here, without a call: prefixes are a few letters.
inline std::string_view prefixOf(const char* qualifiedName)
{
    const char* at = qualifiedName;
    while (*at && *at != ':')
        ++at;
    return *at ? std::string_view(qualifiedName, static_cast<std::size_t>(at - qualifiedName)) : std::string_view();
}
// The local part of a qualified name ("w:p" gives "p").
inline std::string_view localName(const char* qualifiedName)
{
    const std::string_view prefix = prefixOf(qualifiedName);
    return prefix.empty() ? std::string_view(qualifiedName) : std::string_view(qualifiedName + prefix.size() + 1);
}

class NamespaceMap {
public:
    explicit NamespaceMap(pugi::xml_node root);

    // The namespace URI that `prefix` stands for, or "" when unknown.
    std::string_view uriOf(std::string_view prefix) const;
    // True when `qualifiedName` is `local` in namespace `uri`.
    bool is(const char* qualifiedName, const char* uri, std::string_view local) const;
    bool inNamespace(const char* qualifiedName, const char* uri) const;
    // "prefix:local" for `uri`, with the prefix this part uses for it.
    std::string qualify(const char* uri, std::string_view local) const;
    // The prefixes that stand for `uri`, one of the namespaces above (W, R, MC, O, V, W14); none
    // for another.
    const std::vector<std::string>& prefixesOf(const char* uri) const;

private:
    // The namespaces that imports ask about for every element and attribute, looked up once: a
    // part may declare dozens of prefixes.
    struct Known {
        const char* uri;
        std::vector<std::string> prefixes; // those that stand for it (the first binding of each prefix wins)
        std::optional<std::string> first;  // the first prefix bound to it, for qualify()
    };
    const Known* known(const char* uri) const;

    // A prefix and its URI, as places in `text_`: a map is made for every part an import
    // touches, and one buffer costs less than two strings per declaration.
    struct Binding {
        std::uint32_t prefixAt, prefixSize, uriAt, uriSize;
    };
    std::string_view prefixIn(const Binding& binding) const { return {text_.data() + binding.prefixAt, binding.prefixSize}; }
    std::string_view uriIn(const Binding& binding) const { return {text_.data() + binding.uriAt, binding.uriSize}; }
    void bind(std::string_view prefix, std::string_view uri);

    std::string text_;
    std::vector<Binding> bindings_; // in declaration order, then the usual prefixes that are free
    std::vector<Known> known_;
};

// The prefix that `root` declares for `uri`; when it declares none, `wanted` (or, when `wanted`
// means something else there, `wanted` with the first free number) is declared for it.
std::string declaredPrefix(pugi::xml_node root, const char* uri, const std::string& wanted);

// Declares on `copy` the namespaces that `from` declares and `copy` does not: content copied
// from under `from` (a body that declares namespaces of its own) keeps its meaning elsewhere.
void carryDeclarations(pugi::xml_node from, pugi::xml_node copy);

// Declares on `copy` the namespace that `sourceRoot` binds to each of `prefixes` (prefixes that
// the part the copy now sits in binds to another namespace), so that the copy keeps its meaning.
void keepBindings(pugi::xml_node copy, pugi::xml_node sourceRoot, const std::vector<std::string>& prefixes);

// Declares on `destinationRoot` every namespace that `sourceRoot` declares and the destination
// lacks, and adds the source's ignorable prefixes to the destination's mc:Ignorable list, so that
// content moved from one part into the other stays well-formed and readable. Returns the
// prefixes that are bound to different namespaces in the two roots, for keepBindings on the
// content copied across. Our own gathering namespace is not carried.
std::vector<std::string> mergeDeclarations(pugi::xml_node destinationRoot, pugi::xml_node sourceRoot);

// Declares the gathering namespace on `root` as an ignorable one, so that the marks validate.
void declareGathering(pugi::xml_node root);

} // namespace word::ns

namespace word {

// Identifiers and names read from imported XML.
// `text` in upper case (ASCII): bookmark names, style names and hex ids compare without regard to case.
std::string upper(std::string text);

} // namespace word
