#include "word/import/ContentRemapper.h"

#include "word/import/BookmarkRenamer.h"
#include "word/import/CommentImporter.h"
#include "word/import/CustomXmlImporter.h"
#include "word/import/FontImporter.h"
#include "word/import/NoteImporter.h"
#include "word/import/NumberingImporter.h"
#include "word/import/StyleImporter.h"
#include "word/import/TreeWalk.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word {

// The walk itself; a walker may walk one piece of content after another, never two at once.
class ContentWalker {
public:
    ContentWalker(ImportSession& session, const ns::NamespaceMap& names, RelationshipBridge& bridge)
        : session_(session)
        , names_(names)
        , bridge_(bridge)
        , isReference_(names)
        , val_(names.qualify(ns::W, "val"))
        , id_(names.qualify(ns::W, "id"))
        , paraIdPrefix_(ns::prefixOf(names.qualify(ns::W14, "paraId").c_str()))
        , pPr_(names.qualify(ns::W, "pPr"))
        , pStyle_(names.qualify(ns::W, "pStyle"))
        , numPr_(names.qualify(ns::W, "numPr"))
        , spid_(names.qualify(ns::O, "spid"))
        , wordPrefixes_(names.prefixesOf(ns::W))
        , shapePrefixes_(names.prefixesOf(ns::V))
    {
        for (const char* local : {"keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl"})
            beforeNumPr_.push_back(names.qualify(ns::W, local));
    }

    void run(pugi::xml_node root)
    {
        // Content going away with a dropped reference is not walked: nothing in it may be
        // remembered (bookmarks, fields) or brought in for it (notes, comments).
        forEachInDocumentOrder(root, [this](pugi::xml_node node) {
            if (node.type() != pugi::node_element)
                return true;
            visit(node);
            return doomed_.empty() || doomed_.back() != node;
        });
        removeCollected(doomed_);
        doomed_.clear();
    }

private:
    void visit(pugi::xml_node node)
    {
        rewriteAttributes(node);
        const char* name = node.name();
        const std::string_view prefix = ns::prefixOf(name);
        const std::string_view local = prefix.empty() ? std::string_view(name) : std::string_view(name + prefix.size() + 1);
        if (isOneOf(prefix, wordPrefixes_))
            visitWordElement(node, local);
        else if (isOneOf(prefix, shapePrefixes_))
            renameShape(node);
        else if (local == "docPr" || local == "cNvPr")
            renumberDrawing(node);
    }

    // Every element passes here: its attributes are looked at in one pass, and the references
    // among them rewritten only where there are some.
    void rewriteAttributes(pugi::xml_node node)
    {
        bool references = false;
        pugi::xml_attribute paraId;
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            const std::string_view prefix = ns::prefixOf(name);
            const char* local = prefix.empty() ? name : name + prefix.size() + 1;
            if (!prefix.empty() && isReference_(prefix, local))
                references = true;
            else if (prefix == paraIdPrefix_ && std::strcmp(local, "paraId") == 0)
                paraId = attribute;
        }
        if (references)
            rewriteReferencesOf(node, isReference_, bridge_, doomed_);
        if (paraId) {
            const std::string fresh = session_.index.claimParagraphId(paraId.value());
            session_.paragraphIds[paraId.value()] = fresh;
            paraId.set_value(fresh.c_str());
        }
    }

    static bool isOneOf(std::string_view prefix, const std::vector<std::string>& prefixes)
    {
        for (const std::string& known : prefixes) {
            if (prefix == known)
                return true;
        }
        return false;
    }

    void visitWordElement(pugi::xml_node node, std::string_view local)
    {
        if (local == "p") {
            ensureParagraphStyle(node);
            keepStyleList(node);
        } else if (local == "pStyle" || local == "rStyle" || local == "tblStyle" || local == "basedOn"
                   || local == "link" || local == "next" || local == "numStyleLink" || local == "styleLink") {
            setValue(node, session_.styles->map(node.attribute(val_.c_str()).value()));
        } else if (local == "numId") {
            setValue(node, session_.numbering->map(node.attribute(val_.c_str()).value()));
        } else if (local == "lvlPicBulletId") {
            setValue(node, session_.numbering->mapPictureBullet(node.attribute(val_.c_str()).value()));
        } else if (local == "rFonts") {
            session_.fonts->remap(node, fontNames());
        } else if (local == "bookmarkStart" || local == "bookmarkEnd") {
            session_.bookmarks->remap(node, bookmarkNames());
        } else if (local == "instrText" || local == "fldChar" || local == "fldSimple" || local == "hyperlink") {
            session_.bookmarks->collectReference(node, bookmarkNames());
        } else if (local == "dataBinding") {
            session_.customXml->require(node.attribute(names_.qualify(ns::W, "storeItemID").c_str()).value());
        } else if (local == "footnoteReference") {
            mapNote(node, *session_.footnotes);
        } else if (local == "endnoteReference") {
            mapNote(node, *session_.endnotes);
        } else if (local == "commentRangeStart" || local == "commentRangeEnd" || local == "commentReference") {
            const std::string id = session_.comments->map(node.attribute(id_.c_str()).value());
            if (id.empty())
                doomed_.push_back(node);
            else
                node.attribute(id_.c_str()).set_value(id.c_str());
        }
    }

    // VML ids must be unique in the destination: a document inserted twice, or two documents
    // that carry the same text box, would repeat them. A shape names its shape type by id.
    void renameShape(pugi::xml_node node)
    {
        if (pugi::xml_attribute type = node.attribute("type"); type && type.value()[0] == '#') {
            if (auto renamed = session_.shapeIds.find(type.value() + 1); renamed != session_.shapeIds.end())
                type.set_value(("#" + renamed->second).c_str());
        }
        if (pugi::xml_attribute id = node.attribute("id"))
            id.set_value(claimShapeId(id.value(), false).c_str());
        if (pugi::xml_attribute spid = node.attribute(spid_.c_str()))
            spid.set_value(claimShapeId(spid.value(), true).c_str());
    }

    std::string claimShapeId(const std::string& sourceId, bool numbered)
    {
        const std::string id = session_.index.claimShapeId(sourceId, numbered);
        session_.shapeIds[sourceId] = id;
        return id;
    }

    // Made on first use, once per walk.
    const FontImporter::AttributeNames& fontNames()
    {
        if (!fontNames_)
            fontNames_.emplace(names_);
        return *fontNames_;
    }
    const BookmarkRenamer::AttributeNames& bookmarkNames()
    {
        if (!bookmarkNames_)
            bookmarkNames_.emplace(names_);
        return *bookmarkNames_;
    }

    void setValue(pugi::xml_node node, const std::string& value)
    {
        if (pugi::xml_attribute attribute = node.attribute(val_.c_str()))
            attribute.set_value(value.c_str());
    }

    void mapNote(pugi::xml_node reference, NoteImporter& notes)
    {
        const std::string id = notes.map(reference.attribute(id_.c_str()).value());
        if (id.empty())
            doomed_.push_back(reference);
        else
            reference.attribute(id_.c_str()).set_value(id.c_str());
    }

    void renumberDrawing(pugi::xml_node node)
    {
        if (pugi::xml_attribute id = node.attribute("id"))
            id.set_value(session_.index.nextDrawingId());
    }

    // A paragraph without a style takes the default paragraph style of the document it is in.
    // When the source's default is another style than the destination's, the paragraph names
    // the source's default, which the walk then brings in like any other style.
    void ensureParagraphStyle(pugi::xml_node paragraph)
    {
        const std::string& sourceDefault = session_.styles->sourceDefaultNeedingName();
        if (sourceDefault.empty())
            return;
        pugi::xml_node properties = paragraph.child(pPr_.c_str());
        if (properties.child(pStyle_.c_str()))
            return;
        if (!properties)
            properties = paragraph.prepend_child(pPr_.c_str());
        properties.prepend_child(pStyle_.c_str()).append_attribute(val_.c_str()).set_value(sourceDefault.c_str());
    }

    // A paragraph in a list through its style, whose style gives way to the destination's style
    // of the same name, names the source's list directly (the walk then maps it to a list of this
    // import), so that it keeps its numbering and does not join the destination's list.
    void keepStyleList(pugi::xml_node paragraph)
    {
        pugi::xml_node properties = paragraph.child(pPr_.c_str());
        if (!properties || properties.child(numPr_.c_str()))
            return;
        pugi::xml_node style = properties.child(pStyle_.c_str());
        if (!style)
            return;
        const auto list = session_.styles->listLostByMatching(style.attribute(val_.c_str()).value());
        if (!list)
            return;
        // numPr follows these in the schema's order of paragraph properties.
        pugi::xml_node after = style;
        for (const std::string& earlier : beforeNumPr_) {
            if (pugi::xml_node found = properties.child(earlier.c_str()))
                after = found;
        }
        pugi::xml_node added = properties.insert_child_after(numPr_.c_str(), after);
        added.append_child(names_.qualify(ns::W, "ilvl").c_str()).append_attribute(val_.c_str()).set_value(list->level.c_str());
        added.append_child(names_.qualify(ns::W, "numId").c_str()).append_attribute(val_.c_str()).set_value(list->numId.c_str());
    }

    ImportSession& session_;
    const ns::NamespaceMap& names_;
    RelationshipBridge& bridge_;
    const ReferenceAttributes isReference_;
    const std::string val_;
    const std::string id_;
    const std::string paraIdPrefix_; // the prefix of the name w14:paraId goes by in this part
    const std::string pPr_;
    const std::string pStyle_;
    const std::string numPr_;
    const std::string spid_;
    const std::vector<std::string>& wordPrefixes_;
    const std::vector<std::string>& shapePrefixes_;
    std::vector<std::string> beforeNumPr_; // paragraph properties that precede w:numPr
    std::optional<FontImporter::AttributeNames> fontNames_;
    std::optional<BookmarkRenamer::AttributeNames> bookmarkNames_;
    std::vector<pugi::xml_node> doomed_;
};

void remapContent(ImportSession& session, pugi::xml_node root, const ns::NamespaceMap& names, RelationshipBridge& bridge)
{
    ContentWalker(session, names, bridge).run(root);
}

ContentRemapper::ContentRemapper(ImportSession& session, const ns::NamespaceMap& names, RelationshipBridge& bridge)
    : session_(session)
    , names_(names)
    , bridge_(bridge)
{
}

ContentRemapper::~ContentRemapper() = default;

void ContentRemapper::remap(pugi::xml_node root)
{
    if (walking_) {
        remapContent(session_, root, names_, bridge_);
        return;
    }
    if (!walker_)
        walker_ = std::make_unique<ContentWalker>(session_, names_, bridge_);
    walking_ = true;
    try {
        walker_->run(root);
    } catch (...) {
        walker_.reset(); // with whatever the failed walk had collected
        walking_ = false;
        throw;
    }
    walking_ = false;
}

} // namespace word
