#include "word/package/WellFormedXml.h"

#include <array>
#include <cstdint>
#include <cstring>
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

// True when none of the eight bytes at `at` is below 0x20 or above 0x7F.
bool isPlainAscii(const char* at)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    return ((bytes | (bytes - 0x20 * ones)) & highs) == 0;
}

bool isCharacterData(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        // Plain ASCII is the common case: no decoding for it, eight bytes at a time.
        if (at + 8 <= text.size() && isPlainAscii(text.data() + at)) {
            at += 8;
            continue;
        }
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

// What each byte is in a name: most names are ASCII, and are checked a byte at a time by table.
enum NameByte : unsigned char { NotInName, InName, Colon, NotAscii };

constexpr std::array<unsigned char, 256> nameBytes()
{
    std::array<unsigned char, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')
            kinds[static_cast<std::size_t>(c)] = InName;
        else if (c == ':')
            kinds[static_cast<std::size_t>(c)] = Colon;
        else if (c >= 0x80)
            kinds[static_cast<std::size_t>(c)] = NotAscii;
    }
    return kinds;
}
constexpr std::array<unsigned char, 256> kNameBytes = nameBytes();

bool mayNotStartAName(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A name split at its colon.
struct QualifiedName {
    std::string_view prefix; // "" when none
    std::string_view local;
};

// Splits `name` when XML with namespaces allows it, in one pass: characters that may stand in a
// name, none at the start that may not start one, at most one colon and not at either end.
bool splitName(std::string_view name, QualifiedName& split)
{
    std::size_t colon = std::string_view::npos;
    for (std::size_t at = 0; at < name.size();) {
        switch (kNameBytes[static_cast<unsigned char>(name[at])]) {
        case InName:
            ++at;
            break;
        case Colon:
            if (colon != std::string_view::npos)
                return false;
            colon = at++;
            break;
        case NotAscii:
            if (!isXmlCharacter(nextCodePoint(name, at)))
                return false;
            break;
        default:
            return false;
        }
    }
    if (name.empty() || mayNotStartAName(name.front()))
        return false;
    if (colon == std::string_view::npos) {
        split = {{}, name};
        return true;
    }
    if (colon == 0 || colon + 1 == name.size() || mayNotStartAName(name[colon + 1]))
        return false;
    split = {name.substr(0, colon), name.substr(colon + 1)};
    return true;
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
            ++generation_;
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

    // The namespace a prefix stands for where the walk is; "" when unbound. Nearly every name
    // has the prefix of the one before, so the last answer is kept until the bindings change.
    std::string_view uriOf(std::string_view prefix)
    {
        if (prefix == "xml")
            return kXmlNamespace;
        if (cachedFor_ == generation_ && cachedPrefix_ == prefix)
            return cachedUri_;
        std::string_view uri;
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
            if (binding->first == prefix) {
                uri = binding->second;
                break;
            }
        }
        cachedFor_ = generation_;
        cachedPrefix_ = prefix;
        cachedUri_ = uri;
        return uri;
    }

    bool element(pugi::xml_node node, std::size_t level)
    {
        const std::string_view name = node.name();
        QualifiedName elementName;
        if (!splitName(name, elementName))
            return fail("the element name \"" + std::string(name) + "\" is not a valid name");
        // Declarations first: an attribute may use a prefix declared after it.
        const std::size_t bindingsBefore = bindings_.size();
        attributes_.clear();
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const std::string_view attributeName = attribute.name();
            const std::string_view value = attribute.value();
            QualifiedName split;
            if (!splitName(attributeName, split))
                return fail("the attribute name \"" + std::string(attributeName) + "\" on " + std::string(name) + " is not a valid name");
            if (!isCharacterData(value))
                return fail("the attribute " + std::string(attributeName) + " on " + std::string(name)
                            + " holds a character that XML does not allow");
            if (split.prefix == "xmlns" && !declaration(split.local, value))
                return false;
            if (split.prefix.empty() && split.local == "xmlns" && (value == kXmlNamespace || value == kXmlnsNamespace))
                return fail("the default namespace is bound to a reserved namespace");
            attributes_.push_back({attributeName, split});
        }
        // Only an element that declares something opens a scope to close after it.
        if (bindings_.size() != bindingsBefore)
            scopes_.push_back({level, bindingsBefore});
        if (elementName.prefix == "xmlns")
            return fail("the element " + std::string(name) + " uses the reserved prefix xmlns");
        if (!elementName.prefix.empty() && uriOf(elementName.prefix).empty())
            return fail("the prefix of the element " + std::string(name) + " is not declared");

        // Attributes are unique by namespace and local name (so by name too).
        for (std::size_t index = 0; index < attributes_.size(); ++index) {
            Attribute& attribute = attributes_[index];
            const QualifiedName& split = attribute.name;
            if (split.prefix == "xmlns" || (split.prefix.empty() && split.local == "xmlns"))
                attribute.space = kXmlnsNamespace;
            else if (!split.prefix.empty() && (attribute.space = uriOf(split.prefix)).empty())
                return fail("the prefix of the attribute " + std::string(attribute.written) + " on " + std::string(name)
                            + " is not declared");
            for (std::size_t other = 0; other < index; ++other) {
                if (attributes_[other].space == attribute.space && attributes_[other].name.local == split.local)
                    return fail("the element " + std::string(name) + " has the attribute " + std::string(attribute.written)
                                + " twice");
            }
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
        ++generation_;
        return true;
    }

    std::vector<Scope> scopes_;
    std::vector<std::pair<std::string_view, std::string_view>> bindings_;
    struct Attribute {
        std::string_view written;
        QualifiedName name;
        std::string_view space = {};
    };
    std::vector<Attribute> attributes_; // of the element being checked
    std::size_t generation_ = 0; // counts the changes of bindings_
    std::size_t cachedFor_ = static_cast<std::size_t>(-1);
    std::string_view cachedPrefix_;
    std::string_view cachedUri_;
};

// XML 1.0's declaration: version, then optionally encoding, then optionally standalone.
bool isDeclaration(pugi::xml_node declaration)
{
    pugi::xml_attribute attribute = declaration.first_attribute();
    if (!attribute || std::strcmp(attribute.name(), "version") != 0 || std::strncmp(attribute.value(), "1.", 2) != 0)
        return false;
    attribute = attribute.next_attribute();
    if (attribute && std::strcmp(attribute.name(), "encoding") == 0 && *attribute.value())
        attribute = attribute.next_attribute();
    if (attribute && std::strcmp(attribute.name(), "standalone") == 0
        && (std::strcmp(attribute.value(), "yes") == 0 || std::strcmp(attribute.value(), "no") == 0))
        attribute = attribute.next_attribute();
    return !attribute;
}

std::string wellFormednessProblem(pugi::xml_node document)
{
    int elements = 0;
    bool contentSeen = false;
    for (pugi::xml_node child : document.children()) {
        if (child.type() == pugi::node_declaration && contentSeen)
            return "an XML declaration stands after the start of the document";
        if (child.type() == pugi::node_declaration && !isDeclaration(child))
            return "the XML declaration is malformed";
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
