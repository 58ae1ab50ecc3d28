#pragma once
// Bookmarks of imported content: starts and ends are paired by their old id (never by their
// order), given fresh ids, and their names made unique in the destination ("name_1"). Fields
// and internal hyperlinks that name a renamed bookmark are updated to the new name.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace word {

class BookmarkRenamer {
public:
    explicit BookmarkRenamer(ImportSession& session);

    // The attribute names this step reads, as one part writes them: made once per walk.
    struct AttributeNames {
        explicit AttributeNames(const ns::NamespaceMap& names);
        std::string id, name, fldCharType, instr, anchor;
    };

    // A w:bookmarkStart or w:bookmarkEnd.
    void remap(pugi::xml_node node, const AttributeNames& names);
    // A w:fldChar, w:instrText, w:fldSimple or w:hyperlink, kept until every bookmark is known.
    void collectReference(pugi::xml_node node, const AttributeNames& names);
    // Rewrites the collected references to renamed bookmarks. Run once, after all content.
    void finish();

private:
    struct Field {
        std::vector<pugi::xml_node> instructions; // w:instrText, in order
        bool closed = false;
    };
    struct Attribute {
        pugi::xml_attribute attribute;
        bool instruction; // a field instruction rather than a bookmark name
    };
    const std::string* renamed(const std::string& name) const;

    ImportSession& session_;
    std::map<std::string, std::string> ids_;
    std::map<std::string, std::string> names_;
    std::vector<Field> fields_;
    std::vector<std::size_t> openFields_;
    std::vector<Attribute> attributes_;
};

// The field instruction with every bookmark name it refers to (REF, PAGEREF, NOTEREF,
// GOTOBUTTON, HYPERLINK \l, or a bare bookmark name) replaced through `renamed`, which answers
// the new name or nullptr to keep it.
std::string renameBookmarksInInstruction(const std::string& instruction,
                                         const std::function<const std::string*(const std::string&)>& renamed);

} // namespace word
