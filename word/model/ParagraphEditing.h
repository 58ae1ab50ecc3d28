#pragma once
// Edits inside and between paragraphs, keeping every run's formatting and every zero-width mark
// (bookmarks, comment ranges, field characters) on the side of the edit where it belongs.

#include <pugixml.hpp>

#include <cstddef>

namespace word::edit {

// Splits `paragraph` before character `offset`: the characters from `offset` on move into a new
// paragraph, inserted right after it, with the same paragraph properties. A run cut in two keeps
// its formatting on both halves. Marks that close something right before the point (bookmark
// ends, comment range ends, a field's end) stay in front; the rest follows the text after the
// point. Section properties go with the second paragraph, which ends the section now. Returns
// the new paragraph.
pugi::xml_node splitParagraph(pugi::xml_node paragraph, std::size_t offset);

// True when the paragraph holds nothing but its properties (and removable leftovers such as
// empty runs and proofing marks).
bool isBare(pugi::xml_node paragraph);

// Removes character `offset` of the paragraph.
void deleteCharacter(pugi::xml_node paragraph, std::size_t offset);

// Inserts `run` (a w:r, copied) so that it becomes character `offset` of the paragraph; returns
// the inserted run. The run takes the formatting of the text before the point when it has none.
pugi::xml_node insertRun(pugi::xml_node paragraph, std::size_t offset, pugi::xml_node run);

// Joins `paragraph` onto the end of `previous`: the merged paragraph keeps `previous`'s
// properties and the section properties of `paragraph` (if any). `paragraph` is removed.
void joinParagraphs(pugi::xml_node previous, pugi::xml_node paragraph);

// The section properties held by the paragraph (the node itself, not a copy), or null.
pugi::xml_node sectionPropertiesOf(pugi::xml_node paragraph);
// Sets (or, with a null `sectPr`, removes) the section properties of the paragraph.
void setSectionProperties(pugi::xml_node paragraph, pugi::xml_node sectPr);

} // namespace word::edit
