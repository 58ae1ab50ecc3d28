#pragma once
// Section properties of a body: which section a block belongs to, and its page orientation. A
// section ends with the paragraph whose properties hold a w:sectPr; the body's own w:sectPr
// governs the last section.

#include <pugixml.hpp>

#include <vector>

namespace word::sections {

// Landscape when w:orient says so, else when the page is wider than high.
bool isLandscape(pugi::xml_node sectPr);

// Sets w:orient and swaps the page's width and height (and its margins: top with left, bottom
// with right) when they do not match the orientation yet.
void setOrientation(pugi::xml_node sectPr, bool landscape);

// The w:sectPr that governs `block` (a child of `body`), or null when the body has none.
pugi::xml_node governing(pugi::xml_node block, pugi::xml_node body);

// Every w:sectPr of the body, in order, the body's own last.
std::vector<pugi::xml_node> all(pugi::xml_node body);

} // namespace word::sections
