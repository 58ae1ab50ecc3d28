#pragma once
// The main text as the word processor sees it: a body of paragraphs and tables in reading order
// (table cells and content controls included), each paragraph a sequence of characters ended by
// its mark. Every visible item in a run counts as one character: a letter, a tab, a line or page
// break, a picture. Field codes, deleted text and properties count as nothing.

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace word::text {

inline constexpr char32_t LineBreak = 0x0B;
inline constexpr char32_t PageBreak = 0x0C;
inline constexpr char32_t ColumnBreak = 0x0E;
inline constexpr char32_t ObjectCharacter = 0xFFFC;

// One character of a paragraph: the element that holds it and, for text, which code point of
// the element's text it is.
struct Atom {
    pugi::xml_node node;     // a w:t element, or the element that is the character (w:br, w:drawing, ...)
    std::size_t offset = 0;  // code point index inside a w:t; 0 otherwise
    char32_t character = 0;
};

bool isParagraph(pugi::xml_node node);
bool isTable(pugi::xml_node node);
// Inline containers whose content is part of the paragraph's text (runs, hyperlinks, fields...).
bool isInlineContainer(pugi::xml_node node);

std::vector<Atom> atoms(pugi::xml_node paragraph);
std::u32string characters(pugi::xml_node paragraph);
std::size_t length(pugi::xml_node paragraph);
// The character at `index`, or nothing beyond the paragraph's end: atoms(paragraph)[index]
// without making the others.
std::optional<Atom> atomAt(pugi::xml_node paragraph, std::size_t index);
// The paragraph's last character, or nothing when it has none.
std::optional<Atom> lastAtom(pugi::xml_node paragraph);

// The first paragraph inside `container` in reading order (not `container` itself unless it is
// one), or null.
pugi::xml_node firstParagraph(pugi::xml_node container);
// The next paragraph after `paragraph` in reading order without leaving `body`, or null.
pugi::xml_node nextParagraph(pugi::xml_node paragraph, pugi::xml_node body);
// The last paragraph of `body` in reading order, or null.
pugi::xml_node lastParagraph(pugi::xml_node body);

// Element siblings, skipping text and comment nodes.
pugi::xml_node nextElement(pugi::xml_node node);
pugi::xml_node previousElement(pugi::xml_node node);

// Plain text in the word processor's conventions: paragraph marks as "\r", cells ended by "\r\a",
// breaks as control characters; pictures and other objects leave nothing.
std::string plainText(pugi::xml_node paragraph);
std::string bodyText(pugi::xml_node body);

} // namespace word::text
