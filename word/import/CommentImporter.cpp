#include "word/import/CommentImporter.h"

#include "word/import/ContentRemapper.h"
#include "word/import/NoteImporter.h"
#include "word/import/PartCopier.h"

namespace word {

namespace {

constexpr const char* kCommentsType = "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";

struct Extension {
    const char* relationshipType;
    const char* entry;
    const char* partName;
};

const Extension kExtensions[] = {
    {"http://schemas.microsoft.com/office/2011/relationships/commentsExtended", "commentEx", "/word/commentsExtended.xml"},
    {"http://schemas.microsoft.com/office/2016/09/relationships/commentsIds", "commentId", "/word/commentsIds.xml"},
    {"http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible", "commentExtensible",
     "/word/commentsExtensible.xml"},
};
constexpr const char* kPeopleType = "http://schemas.microsoft.com/office/2011/relationships/people";

pugi::xml_attribute attributeNamed(pugi::xml_node node, std::string_view local)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (ns::localName(attribute.name()) == local)
            return attribute;
    }
    return {};
}

// The type a carried part gets: the source's, else the well-known one of its extension; "" (with
// a warning) when it has neither, and the part stays behind.
std::string carriedType(ImportSession& session, const std::string& sourcePart)
{
    std::string type = session.source.contentTypes().of(sourcePart);
    if (type.empty())
        type = ContentTypes::wellKnown(sourcePart);
    if (type.empty())
        session.warn("The part " + sourcePart + " has no content type and was left out.");
    return type;
}

} // namespace

CommentImporter::CommentImporter(ImportSession& session)
    : session_(session)
{
    sourcePart_ = session_.source.relatedPart(session_.sourceMain, reltype::Comments);
    sourceRoot_ = readSourcePart(session_, sourcePart_, "its comments are left out.");
    sourceNames_ = std::make_unique<ns::NamespaceMap>(sourceRoot_);
    const std::string id = sourceNames_->qualify(ns::W, "id");
    for (pugi::xml_node comment : sourceRoot_.children())
        sourceComments_.emplace(comment.attribute(id.c_str()).value(), comment);
}

CommentImporter::~CommentImporter() = default;

pugi::xml_node CommentImporter::destinationRoot()
{
    pugi::xml_node root = ensureRelatedPart(session_.destination, session_.destinationMain, reltype::Comments,
                                            "/word/comments.xml", kCommentsType, "w:comments");
    if (!bridge_) {
        reboundPrefixes_ = ns::mergeDeclarations(root, sourceRoot_);
        bridge_ = std::make_unique<RelationshipBridge>(
            session_, sourcePart_, session_.destination.relatedPart(session_.destinationMain, reltype::Comments));
    }
    return root;
}

std::string CommentImporter::map(const std::string& sourceId)
{
    if (auto known = mapped_.find(sourceId); known != mapped_.end())
        return known->second;
    auto source = sourceComments_.find(sourceId);
    if (source == sourceComments_.end()) {
        session_.warn("A reference to comment " + sourceId
                      + " was left out: the document does not contain that comment.");
        return mapped_.emplace(sourceId, std::string()).first->second;
    }
    pugi::xml_node root = destinationRoot();
    const std::string id = std::to_string(session_.index.nextCommentId());
    mapped_.emplace(sourceId, id);
    pugi::xml_node copy = root.append_copy(source->second);
    ns::keepBindings(copy, sourceRoot_, reboundPrefixes_);
    copy.attribute(sourceNames_->qualify(ns::W, "id").c_str()).set_value(id.c_str());
    authors_.insert(copy.attribute(sourceNames_->qualify(ns::W, "author").c_str()).value());
    remapContent(session_, copy, *sourceNames_, *bridge_);
    return id;
}

void CommentImporter::finish()
{
    if (mapped_.empty())
        return;
    for (const Extension& extension : kExtensions)
        carryExtension(extension.relationshipType, extension.entry, extension.partName);
    carryPeople();
}

// Copies the entries of the moved comments (found by their last paragraph's id, or by durable
// id) from the source's extension part into the destination's, made from the source's empty
// root when the destination has none.
void CommentImporter::carryExtension(const char* relationshipType, const char* entry, const char* wantedName)
{
    const std::string sourcePart = session_.source.relatedPart(session_.sourceMain, relationshipType);
    const pugi::xml_node sourceRoot = readSourcePart(session_, sourcePart, "the comments lose their extended details.");
    if (!sourceRoot)
        return;

    pugi::xml_node root;
    std::string part = session_.destination.relatedPart(session_.destinationMain, relationshipType);
    if (!part.empty()) {
        root = session_.destination.xml(part).document_element();
        ns::mergeDeclarations(root, sourceRoot);
    } else {
        const std::string type = carriedType(session_, sourcePart);
        if (type.empty())
            return;
        part = session_.destination.uniquePartName(wantedName);
        pugi::xml_document& document = session_.destination.addXmlPart(part, type);
        if (const pugi::xml_node declaration = sourceRoot.root().first_child();
            declaration.type() == pugi::node_declaration)
            document.append_copy(declaration);
        root = document.append_child(sourceRoot.name());
        for (pugi::xml_attribute attribute : sourceRoot.attributes())
            root.append_attribute(attribute.name()).set_value(attribute.value());
        removeRelationships(session_.destination, session_.destinationMain, relationshipType);
        session_.destination.relationships(session_.destinationMain)
            .add(relationshipType, Package::relativeTarget(session_.destinationMain, part));
    }

    for (pugi::xml_node item : sourceRoot.children()) {
        if (ns::localName(item.name()) != entry)
            continue;
        pugi::xml_attribute paraId = attributeNamed(item, "paraId");
        pugi::xml_attribute durableId = attributeNamed(item, "durableId");
        const bool byParagraph = paraId && session_.paragraphIds.count(paraId.value());
        const bool byDurable = !paraId && durableId && durableIds_.count(durableId.value());
        if (!byParagraph && !byDurable)
            continue;
        pugi::xml_node copy = root.append_copy(item);
        for (pugi::xml_attribute attribute : copy.attributes()) {
            const std::string_view local = ns::localName(attribute.name());
            if (local == "paraId" || local == "paraIdParent") {
                auto mapped = session_.paragraphIds.find(attribute.value());
                if (mapped != session_.paragraphIds.end())
                    attribute.set_value(mapped->second.c_str());
            } else if (local == "durableId") {
                auto [known, added] = durableIds_.emplace(attribute.value(), std::string());
                if (added)
                    known->second = session_.index.freshDurableId();
                attribute.set_value(known->second.c_str());
            }
        }
    }
}

void CommentImporter::carryPeople()
{
    const std::string sourcePart = session_.source.relatedPart(session_.sourceMain, kPeopleType);
    const pugi::xml_node sourceRoot = readSourcePart(session_, sourcePart, "the comment authors lose their details.");
    if (!sourceRoot)
        return;
    std::string part = session_.destination.relatedPart(session_.destinationMain, kPeopleType);
    pugi::xml_node root;
    std::set<std::string> present;
    if (!part.empty()) {
        root = session_.destination.xml(part).document_element();
        ns::mergeDeclarations(root, sourceRoot);
        for (pugi::xml_node person : root.children())
            present.insert(attributeNamed(person, "author").value());
    } else {
        const std::string type = carriedType(session_, sourcePart);
        if (type.empty())
            return;
        part = session_.destination.uniquePartName("/word/people.xml");
        pugi::xml_document& document = session_.destination.addXmlPart(part, type);
        root = document.append_child(sourceRoot.name());
        for (pugi::xml_attribute attribute : sourceRoot.attributes())
            root.append_attribute(attribute.name()).set_value(attribute.value());
        removeRelationships(session_.destination, session_.destinationMain, kPeopleType);
        session_.destination.relationships(session_.destinationMain)
            .add(kPeopleType, Package::relativeTarget(session_.destinationMain, part));
    }
    for (pugi::xml_node person : sourceRoot.children()) {
        const std::string author = attributeNamed(person, "author").value();
        if (authors_.count(author) && present.insert(author).second)
            root.append_copy(person);
    }
}

} // namespace word
