#include "WellFormedXml.h"

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace word {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// The code point starting at `at`, advancing `at`; -1 for bytes that are not UTF-8 (overlong
// forms, surrogates and values beyond U+10FFFF included).
long nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    long c = 0;
    long least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    for (int k = 0; k < extra; ++k) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    return c;
}

// XML 1.0's Char production.
bool isXmlCharacter(long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isCharacterData(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        // Plain ASCII is the common case: no decoding for it.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80) {
            ++at;
            continue;
        }
        if (!isXmlCharacter(nextCodePoint(text, at)))
            return false;
    }
    return true;
}

// A name as XML with namespaces allows it: characters that may stand in a name, not starting
// with one that may not start it, at most one colon and not at either end.
bool isQualifiedName(std::string_view name)
{
    if (name.empty() || !isCharacterData(name))
        return false;
    const char first = name.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '.')
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !(std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':'))
            return false;
    }
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return true;
    if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos)
        return false;
    const char localFirst = name[colon + 1];
    return !((localFirst >= '0' && localFirst <= '9') || localFirst == '-' || localFirst == '.');
}

std::string_view prefixOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view localOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

class Checker : public pugi::xml_tree_walker {
public:
    std::string problem;

    bool for_each(pugi::xml_node& node) override
    {
        const std::size_t level = static_cast<std::size_t>(depth());
        while (!scopes_.empty() && scopes_.back().level >= level) {
            bindings_.resize(scopes_.back().firstBinding);
            scopes_.pop_back();
        }
        switch (node.type()) {
        case pugi::node_element:
            return element(node, level);
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!isCharacterData(node.value()))
                return fail(std::string("the text in ") + node.parent().name() + " holds a character that XML does not allow");
            return true;
        default:
            return true;
        }
    }

private:
    struct Scope {
        std::size_t level;
        std::size_t firstBinding;
    };

    bool fail(std::string what)
    {
        problem = std::move(what);
        return false;
    }

    // The namespace a prefix stands for where the walk is; "" when unbound.
    std::string_view uriOf(std::string_view prefix) const
    {
        if (prefix == "xml")
            return kXmlNamespace;
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
            if (binding->first == prefix)
                return binding->second;
        }
        return {};
    }

    bool element(pugi::xml_node node, std::size_t level)
    {
        const std::string_view name = node.name();
        if (!isQualifiedName(name))
            return fail("the element name \"" + std::string(name) + "\" is not a valid name");
        scopes_.push_back({level, bindings_.size()});
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view attributeName = attribute.name();
            if (!isQualifiedName(attributeName))
                return fail("the attribute name \"" + std::string(attributeName) + "\" on " + std::string(name) + " is not a valid name");
            if (!isCharacterData(attribute.value()))
                return fail("the attribute " + std::string(attributeName) + " on " + std::string(name)
                            + " holds a character that XML does not allow");
            if (prefixOf(attributeName) == "xmlns" && !declaration(localOf(attributeName), attribute.value()))
                return false;
            if (attributeName == "xmlns" && (attribute.value() == kXmlNamespace || attribute.value() == kXmlnsNamespace))
                return fail("the default namespace is bound to a reserved namespace");
        }
        const std::string_view elementPrefix = prefixOf(name);
        if (elementPrefix == "xmlns")
            return fail("the element " + std::string(name) + " uses the reserved prefix xmlns");
        if (!elementPrefix.empty() && uriOf(elementPrefix).empty())
            return fail("the prefix of the element " + std::string(name) + " is not declared");

        // Attributes are unique by name and by namespace and local name.
        std::vector<std::pair<std::string_view, std::string_view>> seen;
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view attributeName = attribute.name();
            const std::string_view prefix = prefixOf(attributeName);
            std::string_view space;
            if (prefix == "xmlns" || (prefix.empty() && attributeName == "xmlns"))
                space = kXmlnsNamespace;
            else if (!prefix.empty() && (space = uriOf(prefix)).empty())
                return fail("the prefix of the attribute " + std::string(attributeName) + " on " + std::string(name)
                            + " is not declared");
            const std::string_view local = prefix.empty() && attributeName != "xmlns" ? attributeName : localOf(attributeName);
            for (const auto& [otherSpace, otherLocal] : seen) {
                if (otherSpace == space && otherLocal == local)
                    return fail("the element " + std::string(name) + " has the attribute " + std::string(attributeName) + " twice");
            }
            seen.emplace_back(space, local);
        }
        return true;
    }

    bool declaration(std::string_view prefix, std::string_view uri)
    {
        if (uri.empty())
            return fail("the prefix " + std::string(prefix) + " is declared without a namespace");
        if (prefix == "xmlns")
            return fail("the prefix xmlns is declared");
        if ((prefix == "xml") != (uri == kXmlNamespace) || uri == kXmlnsNamespace)
            return fail("the prefix " + std::string(prefix) + " is bound to a reserved namespace or the other way round");
        bindings_.emplace_back(prefix, uri);
        return true;
    }

    std::vector<Scope> scopes_;
    std::vector<std::pair<std::string_view, std::string_view>> bindings_;
};

std::string wellFormednessProblem(pugi::xml_node document)
{
    int elements = 0;
    bool contentSeen = false;
    for (pugi::xml_node child : document.children()) {
        if (child.type() == pugi::node_declaration && contentSeen)
            return "an XML declaration stands after the start of the document";
        if (child.type() == pugi::node_element)
            ++elements;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return "text stands outside the document's element";
        contentSeen = true;
    }
    if (elements != 1)
        return elements == 0 ? "the document has no element" : "the document has more than one top-level element";
    Checker checker;
    document.traverse(checker);
    return checker.problem;
}

} // namespace

std::string parseWellFormed(pugi::xml_document& document, const char* data, std::size_t size, unsigned options)
{
    const pugi::xml_parse_result parsed = document.load_buffer(data, size, options);
    if (!parsed)
        return std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    std::string problem = wellFormednessProblem(document);
    if (!problem.empty())
        return problem;
    pugi::xml_node declaration = document.first_child();
    if (declaration.type() == pugi::node_declaration) {
        if (pugi::xml_attribute encoding = declaration.attribute("encoding"))
            encoding.set_value("UTF-8");
    }
    return {};
}

} // namespace word
