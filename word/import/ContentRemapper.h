#pragma once
// One walk over imported content (body blocks, a note, a comment, a header, a style, a list
// definition) that rewrites every identifier it holds to the destination's: relationship ids,
// style ids, list ids, note and comment ids, bookmarks, drawing ids, paragraph ids, fonts.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"
#include "word/import/PartCopier.h"

#include <pugixml.hpp>

namespace word {

// `names` are the namespaces of the source part the content came from; `bridge` carries its
// relationships. Field instructions are collected for BookmarkRenamer, which rewrites them once
// every bookmark of the import is known.
void remapContent(ImportSession& session, pugi::xml_node root, const ns::NamespaceMap& names,
                  RelationshipBridge& bridge);

} // namespace word
