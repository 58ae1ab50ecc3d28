#pragma once
// Puts a fragment's blocks into a body at a position. The paragraph at the point is split there:
// the text before stays with the paragraph's formatting, the blocks follow whole, the text after
// continues in a new paragraph with the same formatting. An empty part left by the split is
// dropped, so an empty paragraph that receives a paste is replaced; the body (or table cell)
// still ends with a paragraph. Appending at the end of the document puts the blocks after the
// last paragraph instead, which stays whole. Sections join as Sections.h describes.

#include "word/model/Sections.h"

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace word::paste {

struct Point {
    pugi::xml_node paragraph;
    std::size_t offset = 0;
};

// What the section rules need of the document pasted into.
struct SectionParts {
    // The relationship id, in the main part, of an empty header (or footer), made on first use.
    std::function<std::string(bool footer)> emptyPart;
    // The qualified name of the relationship id attribute in the main part ("r:id").
    std::string idAttribute = "r:id";
    // The kinds of header and footer in effect at the end of the body, when known (else empty),
    // kept up to date by splice: pastes in a row at the end then never look back through all
    // that was gathered before them.
    std::optional<sections::Kinds>* kindsAtEnd = nullptr;
};

// `blocks` holds the block-level content to insert (moved when it belongs to the body's own
// document, else copied); `fragmentSection` is the fragment's final w:sectPr or null. Returns the
// insertion point after the pasted content.
// `appending` says that the point was moved to the end of the document to append there.
// `pointSection` may hold the w:sectPr governing the point's paragraph when the caller knows it
// (finding it otherwise walks the blocks up to the end of the section); on return it holds the
// one governing the returned point, so that pastes in a row cost nothing for the search.
Point splice(pugi::xml_node body, Point at, pugi::xml_node blocks, pugi::xml_node fragmentSection, bool appending,
             pugi::xml_node& pointSection, const SectionParts& parts);

} // namespace word::paste
