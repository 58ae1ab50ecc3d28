#pragma once
// One walk over imported content (body blocks, a note, a comment, a header, a style, a list
// definition) that rewrites every identifier it holds to the destination's: relationship ids,
// style ids, list ids, note and comment ids, bookmarks, drawing ids, paragraph ids, fonts.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"
#include "word/import/PartCopier.h"

#include <pugixml.hpp>

#include <memory>

namespace word {

// `names` are the namespaces of the source part the content came from; `bridge` carries its
// relationships. Field instructions are collected for BookmarkRenamer, which rewrites them once
// every bookmark of the import is known.
void remapContent(ImportSession& session, pugi::xml_node root, const ns::NamespaceMap& names,
                  RelationshipBridge& bridge);

class ContentWalker;

// remapContent for many pieces of content from one source part (the definitions of a list part):
// the names the walk looks for are qualified once, not for every piece. A walk that starts while
// another of this remapper runs (content that brings in more of the same part) gets a walker of
// its own.
class ContentRemapper {
public:
    ContentRemapper(ImportSession& session, const ns::NamespaceMap& names, RelationshipBridge& bridge);
    ~ContentRemapper();
    ContentRemapper(const ContentRemapper&) = delete;
    ContentRemapper& operator=(const ContentRemapper&) = delete;

    void remap(pugi::xml_node root);

private:
    ImportSession& session_;
    const ns::NamespaceMap& names_;
    RelationshipBridge& bridge_;
    std::unique_ptr<ContentWalker> walker_;
    bool walking_ = false;
};

} // namespace word
