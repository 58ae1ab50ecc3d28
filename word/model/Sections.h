#pragma once
// Section properties of a body and how sections join when content is pasted.
//
// A section ends with the paragraph whose properties hold a w:sectPr; the body's own w:sectPr
// governs the last section. A section's w:type says how it starts (a new page when absent), and
// a header or footer reference that a section lacks is inherited from the section before it.
//
// What a paste of a whole document does with them (PasteSplice applies it):
// - A document's content ends after its last paragraph, whatever follows its last run
//   (bookmarks, comment ranges, permission marks, field ends): appending at the end of a
//   document (EndKey, then paste) puts the pasted blocks after that paragraph, which stays whole.
// - Appending: the destination's last section closes at its last paragraph, unchanged (it holds
//   nothing yet in a new document: the pasted content replaces it then). The pasted document's
//   inner sections stay as its author made them, and its last section becomes the body's, with
//   its own paper size, margins, headers and footers but the orientation of the section it
//   follows. So the orientation set once on a new, empty gathering document reaches the last
//   section of every document gathered into it.
// - At a point inside the body (the master's marker): the paragraph is split there; the part
//   before closes the master's section with a copy of its properties, so the pages before keep
//   their setup, start type, headers, footers and numbering. The pasted sections follow, the last
//   one ending with the last pasted paragraph. The part after continues the master's section:
//   its header and footer references are made explicit (it must not inherit the pasted
//   content's), its first page is no longer the section's first (no w:titlePg) and its page
//   numbering runs on (no w:start). When nothing of that section is left after the point, no
//   empty section is kept: the next section gets the explicit references instead, or, at the
//   end of the body, the pasted last section becomes the body's.
// - Starts: a pasted document's first section continues on the page of the content before it
//   when both have the same page setup (size, orientation, margins) and no page break comes in
//   between; otherwise it starts a new page (an odd or even page start stays). The master's
//   section after the pasted part follows the same rule. A page break that ends the paragraph
//   closing a section, before a section that starts a new page, is removed: the two make one new
//   page, never a blank one.
// - The first pasted section inherits nothing it did not show on its own: a header or footer
//   reference it lacks while the content before it has one points at an empty header or footer.
// - In a table cell or any other container no section can start: the pasted content takes the
//   section it lands in (the importer drops the pasted section properties and the parts that only
//   they name).

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace word::sections {

// Landscape when w:orient says so, else when the page is wider than high.
bool isLandscape(pugi::xml_node sectPr);

// Sets w:orient and swaps the page's width and height (and its margins: top with left, bottom
// with right) when they do not match the orientation yet.
void setOrientation(pugi::xml_node sectPr, bool landscape);

// The body's own w:sectPr (its last element), or null. Found from the end: a long body is not walked.
pugi::xml_node finalOf(pugi::xml_node body);

// The w:sectPr that governs `block` (a child of `body`), or null when the body has none.
pugi::xml_node governing(pugi::xml_node block, pugi::xml_node body);

// Every w:sectPr of the body, in order, the body's own last.
std::vector<pugi::xml_node> all(pugi::xml_node body);

// Same paper size, orientation and margins.
bool samePageSetup(pugi::xml_node a, pugi::xml_node b);

// The w:type value: "nextPage" when the section names none.
std::string startType(pugi::xml_node sectPr);
void setStartType(pugi::xml_node sectPr, const char* type);

// Header and footer references by kind: headers default, first, even, then footers the same.
inline constexpr std::size_t kReferenceKinds = 6;
using References = std::array<pugi::xml_node, kReferenceKinds>;
// Which kinds are present.
using Kinds = std::array<bool, kReferenceKinds>;
Kinds kindsOf(const References& references);

// The section's own references.
References ownReferences(pugi::xml_node sectPr);
// What a section starting at `block` (a child of the body) inherits: for each kind, the
// reference of the nearest section that ends before `block`.
References inheritedAt(pugi::xml_node block);
// Adds a reference of `kind` to `sectPr`, a copy of `reference` or, when that is null, one to the
// part whose relationship id `emptyPart(kind is a footer)` gives, with the relationship
// attribute named `idAttribute`.
void addReference(pugi::xml_node sectPr, std::size_t kind, pugi::xml_node reference,
                  const std::function<std::string(bool footer)>& emptyPart, const char* idAttribute);

} // namespace word::sections
