/*
 * Maps the style ids of imported content to ids in the destination's style sheet. The constructor
 * finds the source's style part, gets its shared parse from sharedparts and an index of it built
 * once per parse, then loads the StyleCatalog once for all importers that share it. map() looks
 * for a destination style of the same upper-case name and otherwise copies the source style under
 * a free id. The destination sheet and the RelationshipBridge for the copies are made only when
 * the first style is copied. listLostByMatching follows w:basedOn links to find a list that a
 * matched style would drop, and keeps each answer for the import.
 */
#include "word/import/StyleImporter.h"

#include "word/import/ContentRemapper.h"
#include "word/import/PartCopier.h"
#include "word/import/SharedParts.h"

#include <cstring>
#include <set>

namespace word {

namespace {

constexpr const char* kStylesType = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";

// Writes the node as raw text with no indentation, or "" for a null node. The docDefaults of two
// sheets are compared as this exact text, so any difference in attribute order or prefix counts as
// a difference.
std::string serialised(pugi::xml_node node)
{
    struct Writer : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    if (node)
        node.print(writer, "", pugi::format_raw);
    return writer.text;
}

// A missing attribute reads as "" in pugixml, so only w:type="paragraph" with w:default of "1",
// "true" or "on" counts as a default paragraph style.
bool isDefaultParagraphStyle(pugi::xml_node style, const ns::NamespaceMap& names)
{
    const std::string type = names.qualify(ns::W, "type");
    const std::string isDefault = names.qualify(ns::W, "default");
    const char* flag = style.attribute(isDefault.c_str()).value();
    return std::strcmp(style.attribute(type.c_str()).value(), "paragraph") == 0
        && (std::strcmp(flag, "1") == 0 || std::strcmp(flag, "true") == 0 || std::strcmp(flag, "on") == 0);
}

// Falls back to the id when w:name or its w:val is missing or empty; a style "Heading1" with no
// name is known as "HEADING1".
std::string styleName(pugi::xml_node style, const ns::NamespaceMap& names, const std::string& id)
{
    const std::string name = names.qualify(ns::W, "name");
    const std::string val = names.qualify(ns::W, "val");
    const char* text = style.child(name.c_str()).attribute(val.c_str()).value();
    return upper(*text ? text : id);
}

} // namespace

// What imports look up in a source's style sheet, made once for each sheet: documents of one
// template share theirs (see sharedparts), so the sheet is indexed once for all of them.
StyleImporter::SourceSheet StyleImporter::SourceSheet::index(std::shared_ptr<const pugi::xml_document> document)
{
    // A null node when there is no document, so `names` is then built from no root and the loop
    // below is skipped.
    SourceSheet sheet(document ? document->document_element() : pugi::xml_node());
    sheet.document = document;
    if (const pugi::xml_node root = document ? document->document_element() : pugi::xml_node()) {
        const ns::NamespaceMap& names = sheet.names;
        const std::string styleId = names.qualify(ns::W, "styleId");
        const std::string style = names.qualify(ns::W, "style");
        for (pugi::xml_node node : root.children(style.c_str())) {
            const std::string id = node.attribute(styleId.c_str()).value();
            // emplace keeps the first style of a repeated id.
            sheet.styles.emplace(id, node);
            if (isDefaultParagraphStyle(node, names))
                sheet.defaultParagraphStyles.emplace_back(id, styleName(node, names, id));
        }
        sheet.docDefaults = serialised(root.child(names.qualify(ns::W, "docDefaults").c_str()));
    }
    return sheet;
}

StyleImporter::StyleImporter(ImportSession& session, StyleCatalog& catalog)
    : session_(session)
    , catalog_(catalog)
{
    // Empty when the source's main part has no styles relationship. The document then stays null,
    // madeOnce gives a sheet with a null document, and the constructor returns before loading the
    // catalog.
    sourcePart_ = session_.source.relatedPart(session_.sourceMain, reltype::Styles);
    std::shared_ptr<const pugi::xml_document> document;
    if (!sourcePart_.empty()) {
        document = sharedparts::parse(session_.source, sourcePart_);
        if (!document)
            session_.warn("The styles of the document could not be read; its text takes the master's styles.");
    }
    // madeOnce is keyed by the shared parse's pointer, so sources that got the same parse from
    // sharedparts get the same index.
    sheet_ = sharedparts::madeOnce<SourceSheet>(document, SourceSheet::index);
    if (!sheet_->document)
        return;

    loadCatalog();
    // Every default paragraph style whose name differs from the destination's overwrites the id,
    // so the last one in the source sheet wins.
    for (const auto& [id, name] : sheet_->defaultParagraphStyles) {
        if (name != catalog_.defaultParagraphName)
            sourceDefaultNeedingName_ = id;
    }
    if (sheet_->docDefaults != catalog_.docDefaults)
        session_.warn("The default font and paragraph settings differ from the master's; text without formatting "
                      "of its own takes the master's.");
}

StyleImporter::~StyleImporter() = default;

void StyleImporter::loadCatalog()
{
    // The flag is set before reading, so a destination without a style part, or with one that is
    // not well-formed, is not read again by later importers.
    if (catalog_.loaded)
        return;
    catalog_.loaded = true;
    const std::string part = session_.destination.relatedPart(session_.destinationMain, reltype::Styles);
    if (part.empty())
        return;
    // Read only, and from the shared parse when the destination's sheet is one seen before;
    // the part itself is parsed and marked changed when a style is added (destinationRoot).
    const std::shared_ptr<const pugi::xml_document> sheet = sharedparts::parse(session_.destination, part);
    if (!sheet)
        return;
    pugi::xml_node root = sheet->document_element();
    const ns::NamespaceMap names(root);
    const std::string styleId = names.qualify(ns::W, "styleId");
    const std::string style = names.qualify(ns::W, "style");
    for (pugi::xml_node node : root.children(style.c_str())) {
        const std::string id = node.attribute(styleId.c_str()).value();
        const std::string name = styleName(node, names, id);
        catalog_.ids.insert(id);
        // emplace keeps the first id when two styles share a name.
        catalog_.idByName.emplace(name, id);
        if (isDefaultParagraphStyle(node, names))
            catalog_.defaultParagraphName = name;
    }
    catalog_.docDefaults = serialised(root.child(names.qualify(ns::W, "docDefaults").c_str()));
}

pugi::xml_node StyleImporter::destinationRoot()
{
    // Creates /word/styles.xml with an empty w:styles root when the destination has no style part.
    // Every call returns the same part.
    pugi::xml_node root = ensureRelatedPart(session_.destination, session_.destinationMain, reltype::Styles,
                                            "/word/styles.xml", kStylesType, "w:styles");
    // The namespaces are merged and the bridge is made only once per importer. The bridge's
    // destination holder is looked up after ensureRelatedPart, so the part exists by then.
    if (!bridge_) {
        const pugi::xml_node sourceRoot = sheet_->document ? sheet_->document->document_element() : pugi::xml_node();
        reboundPrefixes_ = ns::mergeDeclarations(root, sourceRoot);
        bridge_ = std::make_unique<RelationshipBridge>(session_, sourcePart_, session_.destination.relatedPart(
                                                                                  session_.destinationMain, reltype::Styles));
    }
    return root;
}

std::string StyleImporter::map(const std::string& sourceId)
{
    if (auto known = mapped_.find(sourceId); known != mapped_.end())
        return known->second;
    auto source = sheet_->styles.find(sourceId);
    // An id the source does not define maps to itself and is remembered, so it is not looked up
    // again.
    if (source == sheet_->styles.end())
        return mapped_.emplace(sourceId, sourceId).first->second;

    const std::string name = styleName(source->second, sheet_->names, sourceId);
    // The destination's style of the same name stands in for the source's, and nothing is copied.
    if (auto existing = catalog_.idByName.find(name); existing != catalog_.idByName.end())
        return mapped_.emplace(sourceId, existing->second).first->second;

    std::string id = sourceId;
    // With "Note" and "Note1" already taken in the destination, the copy becomes "Note2".
    for (int suffix = 1; catalog_.ids.count(id); ++suffix)
        id = sourceId + std::to_string(suffix);
    catalog_.ids.insert(id);
    catalog_.idByName.emplace(name, id);
    mapped_.emplace(sourceId, id); // before the walk below: styles may name each other
    imported_.insert(sourceId);

    // The first copied style triggers destinationRoot, which makes the part, merges the namespaces
    // and makes bridge_ before the copy is used.
    pugi::xml_node copy = destinationRoot().append_copy(source->second);
    if (sheet_->document)
        ns::keepBindings(copy, sheet_->document->document_element(), reboundPrefixes_);
    copy.attribute(sheet_->names.qualify(ns::W, "styleId").c_str()).set_value(id.c_str());
    // The copy never claims to be a default style of the destination, whose own defaults stay in
    // force.
    copy.remove_attribute(sheet_->names.qualify(ns::W, "default").c_str());
    // bridge_ was made by destinationRoot on the line above, so it is never null here.
    remapContent(session_, copy, sheet_->names, *bridge_);
    return id;
}

bool StyleImporter::copiesStyle(const std::string& sourceId)
{
    // map() fills imported_, so the answer holds even for an id that was not asked about before.
    map(sourceId);
    return imported_.count(sourceId) > 0;
}

std::optional<StyleImporter::ListMembership> StyleImporter::listLostByMatching(const std::string& sourceId)
{
    // nullopt answers are cached too, so a style with no lost list is not walked again.
    if (auto known = lostLists_.find(sourceId); known != lostLists_.end())
        return known->second;
    return lostLists_.emplace(sourceId, findListLostByMatching(sourceId)).first->second;
}

std::optional<StyleImporter::ListMembership> StyleImporter::findListLostByMatching(const std::string& sourceId)
{
    auto source = sheet_->styles.find(sourceId);
    if (source == sheet_->styles.end())
        return std::nullopt;
    map(sourceId);
    // A style copied by this import, or mapped to itself because the source lacks it, loses no
    // list.
    if (imported_.count(sourceId))
        return std::nullopt; // the copied style carries its own list
    const std::string pPr = sheet_->names.qualify(ns::W, "pPr");
    const std::string numPr = sheet_->names.qualify(ns::W, "numPr");
    const std::string numId = sheet_->names.qualify(ns::W, "numId");
    const std::string ilvl = sheet_->names.qualify(ns::W, "ilvl");
    const std::string basedOn = sheet_->names.qualify(ns::W, "basedOn");
    const std::string val = sheet_->names.qualify(ns::W, "val");
    std::set<std::string> visited;
    // Follows w:basedOn until a style gives a numId. The walk also stops when basedOn names no
    // known id (a missing basedOn looks up ""), and `visited` ends a cycle: A based on B based on
    // A is walked A, B, then stops.
    for (auto style = source; style != sheet_->styles.end() && visited.insert(style->first).second;) {
        pugi::xml_node list = style->second.child(pPr.c_str()).child(numPr.c_str());
        if (pugi::xml_node id = list.child(numId.c_str())) {
            const char* level = list.child(ilvl.c_str()).attribute(val.c_str()).value();
            // A style that names a list but no w:ilvl is taken to be at level "0".
            return ListMembership{id.attribute(val.c_str()).value(), *level ? level : "0"};
        }
        style = sheet_->styles.find(style->second.child(basedOn.c_str()).attribute(val.c_str()).value());
    }
    return std::nullopt;
}

} // namespace word
