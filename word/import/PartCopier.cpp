#include "word/import/PartCopier.h"

#include "word/import/ContentRemapper.h"
#include "word/import/TreeWalk.h"
#include "word/package/PartNames.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace word {

namespace {

bool endsWith(const std::string& text, const char* tail)
{
    const std::size_t length = std::strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

bool isXml(const std::string& contentType)
{
    return endsWith(contentType, "+xml") || endsWith(contentType, "/xml");
}

bool holdsDocumentContent(const std::string& contentType)
{
    return endsWith(contentType, ".header+xml") || endsWith(contentType, ".footer+xml");
}

bool isDiagramData(const std::string& contentType)
{
    return endsWith(contentType, ".diagramData+xml");
}

} // namespace

RelationshipBridge::RelationshipBridge(ImportSession& session, std::string sourceHolder, std::string destinationHolder)
    : session_(session)
    , sourceHolder_(std::move(sourceHolder))
    , destinationHolder_(std::move(destinationHolder))
{
}

std::string RelationshipBridge::map(const std::string& sourceId)
{
    if (auto known = ids_.find(sourceId); known != ids_.end())
        return known->second;

    const Relationship* found = session_.source.readRelationships(sourceHolder_).byId(sourceId);
    // A copy: copying the target reads further relationship parts of the source.
    const std::optional<Relationship> relationship = found ? std::optional<Relationship>(*found) : std::nullopt;
    std::string id;
    if (!relationship) {
        session_.warn("A reference to the relationship " + sourceId + " of " + sourceHolder_
                      + " was left out: the document does not define it.");
    } else if (relationship->external) {
        id = session_.destination.relationships(destinationHolder_).add(relationship->type, relationship->target, true);
    } else {
        std::string target;
        try {
            target = Package::resolveTarget(sourceHolder_, relationship->target);
        } catch (const WordError& error) {
            session_.warn("A reference to " + relationship->target + " was left out: " + error.reason() + ".");
            return ids_.emplace(sourceId, std::string()).first->second;
        }
        const std::string copy = target.empty() ? std::string() : session_.parts->copy(target, *this);
        if (copy.empty()) {
            if (!session_.source.hasPart(target)) // otherwise the copy said why
                session_.warn("A reference to " + target + " was left out: the document lacks that part.");
        } else {
            id = session_.destination.relationships(destinationHolder_)
                     .add(relationship->type, Package::relativeTarget(destinationHolder_, copy));
        }
    }
    ids_.emplace(sourceId, id);
    return id;
}

void RelationshipBridge::mapAll()
{
    if (!session_.source.hasRelationships(sourceHolder_))
        return;
    std::vector<std::string> ids;
    for (const Relationship& relationship : session_.source.readRelationships(sourceHolder_).all())
        ids.push_back(relationship.id);
    for (const std::string& id : ids)
        map(id);
}

PartCopier::PartCopier(ImportSession& session)
    : session_(session)
{
}

std::string PartCopier::copy(const std::string& sourcePart, RelationshipBridge& referencedFrom)
{
    if (auto known = copies_.find(sourcePart); known != copies_.end())
        return known->second;
    if (!session_.source.hasPart(sourcePart))
        return copies_.emplace(sourcePart, std::string()).first->second;

    // A part the source gives no type is named by its extension; without a type of its own
    // there, it would leave the destination without one, which readers refuse.
    std::string contentType = session_.source.contentTypes().of(sourcePart);
    if (contentType.empty())
        contentType = ContentTypes::wellKnown(sourcePart);
    if (contentType.empty()) {
        session_.warn("The part " + sourcePart + " has no content type and was left out.");
        return copies_.emplace(sourcePart, std::string()).first->second;
    }
    const std::string destinationPart = session_.destination.uniquePartName(sourcePart);
    copies_.emplace(sourcePart, destinationPart); // before recursing: parts may refer to each other
    // XML (by its type or, whatever the type says, by its name) is always read first: a part
    // that is not well-formed would make the destination unreadable.
    if (isXml(contentType) || partname::extensionOf(sourcePart) == "xml") {
        if (!copyXmlPart(sourcePart, destinationPart, contentType, referencedFrom))
            return copies_[sourcePart] = std::string();
    } else {
        session_.destination.copyPart(destinationPart, session_.source, sourcePart, contentType, session_.partsStayInFiles);
        if (session_.source.hasRelationships(sourcePart))
            RelationshipBridge(session_, sourcePart, destinationPart).mapAll();
    }
    return destinationPart;
}

// The copy keeps the source's bytes unless a reference in it had to change: then its rewritten
// tree is stored instead. Headers and footers are rewritten in the destination's own tree, which
// outlives the import: their fields are rewritten by the bookmark step once all content is known.
// A part that is not well-formed is not copied (it would make the destination unreadable); false then.
bool PartCopier::copyXmlPart(const std::string& sourcePart, const std::string& destinationPart,
                             const std::string& contentType, RelationshipBridge& referencedFrom)
{
    std::string bytes = session_.source.bytes(sourcePart);
    pugi::xml_document parsed;
    if (!parseWellFormed(parsed, bytes.data(), bytes.size(), kXmlParseOptions).empty()) {
        session_.warn("The part " + sourcePart + " is not well-formed XML and was left out.");
        return false;
    }
    // The part is in the destination before its relationships are carried: parts they reach
    // are named around it.
    if (holdsDocumentContent(contentType)) {
        pugi::xml_document& copy = session_.destination.addXmlPart(destinationPart, contentType) = std::move(parsed);
        RelationshipBridge bridge(session_, sourcePart, destinationPart);
        bridge.mapAll();
        pugi::xml_node root = copy.document_element();
        const ns::NamespaceMap names(root);
        remapContent(session_, root, names, bridge);
        return true;
    }

    session_.destination.setBytes(destinationPart, std::move(bytes), contentType);
    RelationshipBridge bridge(session_, sourcePart, destinationPart);
    bridge.mapAll();
    pugi::xml_node root = parsed.document_element();
    const ns::NamespaceMap names(root);
    bool changed = rewriteReferences(root, names, bridge) > 0;
    if (isDiagramData(contentType)) {
        // The diagram's drawing part hangs off the part that shows the diagram, named from here.
        for (pugi::xpath_node found : root.select_nodes(".//*[local-name()='dataModelExt']")) {
            if (pugi::xml_attribute relId = found.node().attribute("relId")) {
                relId.set_value(referencedFrom.map(relId.value()).c_str());
                changed = true;
            }
        }
    }
    if (changed)
        session_.destination.addXmlPart(destinationPart, contentType) = std::move(parsed);
    return true;
}

ReferenceAttributes::ReferenceAttributes(const ns::NamespaceMap& names)
    : relationshipPrefixes_(names.prefixesOf(ns::R))
    , officePrefixes_(names.prefixesOf(ns::O))
{
}

bool ReferenceAttributes::operator()(const char* attributeName) const
{
    const std::string_view prefix = ns::prefixOf(attributeName);
    return !prefix.empty() && (*this)(prefix, attributeName + prefix.size() + 1);
}

bool ReferenceAttributes::operator()(std::string_view prefix, const char* local) const
{
    const auto isOneOf = [&prefix](const std::vector<std::string>& prefixes) {
        return std::find(prefixes.begin(), prefixes.end(), prefix) != prefixes.end();
    };
    return isOneOf(relationshipPrefixes_) || (std::strcmp(local, "relid") == 0 && isOneOf(officePrefixes_));
}

int rewriteReferencesOf(pugi::xml_node node, const ReferenceAttributes& isReference, RelationshipBridge& bridge,
                        std::vector<pugi::xml_node>& emptied)
{
    int changes = 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;) {
        pugi::xml_attribute next = attribute.next_attribute();
        if (isReference(attribute.name()) && *attribute.value()) {
            const std::string id = bridge.map(attribute.value());
            changes += id != attribute.value();
            if (!id.empty()) {
                attribute.set_value(id.c_str());
            } else {
                const std::string_view element = ns::localName(node.name());
                if (element == "headerReference" || element == "footerReference")
                    emptied.push_back(node);
                node.remove_attribute(attribute);
            }
        }
        attribute = next;
    }
    return changes;
}

int rewriteReferences(pugi::xml_node root, const ns::NamespaceMap& names, RelationshipBridge& bridge)
{
    int changes = 0;
    std::vector<pugi::xml_node> emptied;
    const ReferenceAttributes isReference(names);
    forEachInDocumentOrder(root, [&](pugi::xml_node node) { changes += rewriteReferencesOf(node, isReference, bridge, emptied); });
    removeCollected(emptied);
    return changes;
}

} // namespace word

namespace word {

pugi::xml_node ensureRelatedPart(Package& destination, const std::string& holder, const char* relationshipType,
                                 const std::string& wantedName, const char* contentType, const char* rootName)
{
    std::string part = destination.relatedPart(holder, relationshipType);
    if (!part.empty())
        return destination.xml(part).document_element();
    removeRelationships(destination, holder, relationshipType); // any left name a missing part
    part = destination.uniquePartName(wantedName);
    pugi::xml_document& document = destination.addXmlPart(part, contentType);
    pugi::xml_node declaration = document.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child(rootName);
    root.append_attribute("xmlns:w") = ns::W;
    root.append_attribute("xmlns:r") = ns::R;
    destination.relationships(holder).add(relationshipType, Package::relativeTarget(holder, part));
    return root;
}

void removeRelationships(Package& destination, const std::string& holder, const char* relationshipType)
{
    Relationships& relationships = destination.relationships(holder);
    std::vector<std::string> ids;
    for (const Relationship* relationship : relationships.ofType(relationshipType))
        ids.push_back(relationship->id);
    for (const std::string& id : ids)
        relationships.remove(id);
}

} // namespace word
