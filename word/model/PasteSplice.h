#pragma once
// Puts a fragment's blocks into a body at a position. The paragraph at the point is split there:
// the text before stays with the paragraph's formatting, the blocks follow whole, the text after
// continues in a new paragraph with the same formatting. An empty part left by the split is
// dropped, so an empty paragraph that receives a paste is replaced; the body (or table cell)
// still ends with a paragraph.
//
// Page setup: pasted content whose orientation differs from the section at the point becomes a
// section of its own with the fragment's page setup, and the content after it keeps the section
// it had. Pasting at the very end of the body appends to the last section instead: its page
// setup, which the document's final paragraph mark holds, is kept, as a word processor does when
// content is appended (the point moved to the end of the document first). Section breaks inside
// the fragment stay where they are.

#include <pugixml.hpp>

#include <cstddef>

namespace word::paste {

struct Point {
    pugi::xml_node paragraph;
    std::size_t offset = 0;
};

// `blocks` holds the block-level content to insert (moved when it belongs to the body's own
// document, else copied); `fragmentSection` is the fragment's
// final w:sectPr or null. Returns the insertion point after the pasted content.
// `appending` says that the point was moved to the end of the document to append there.
// `pointSection` may hold the w:sectPr governing the point's paragraph when the caller knows it
// (finding it otherwise walks the blocks up to the end of the section); on return it holds the
// one governing the returned point, so that pastes in a row cost nothing for the search.
Point splice(pugi::xml_node body, Point at, pugi::xml_node blocks, pugi::xml_node fragmentSection, bool appending,
             pugi::xml_node& pointSection);

} // namespace word::paste
