#pragma once
// Relationships and the parts behind them. A RelationshipBridge carries the references of one
// source part (the holder) into one destination part: each source relationship id that the
// content uses is given a relationship of the destination holder, its target part copied on
// first use. The PartCopier copies parts with all their own relationships, recursively, under
// fresh part names, each source part once per import.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

namespace word {

class RelationshipBridge {
public:
    RelationshipBridge(ImportSession& session, std::string sourceHolder, std::string destinationHolder);

    // The destination id for `sourceId`, or "" when the source lacks the relationship or its
    // target part (a warning says so; the caller removes the reference).
    std::string map(const std::string& sourceId);
    // Brings every relationship of the source holder across, referenced or not.
    void mapAll();

private:
    ImportSession& session_;
    std::string sourceHolder_;
    std::string destinationHolder_;
    std::map<std::string, std::string> ids_;
};

class PartCopier {
public:
    explicit PartCopier(ImportSession& session);

    // The destination name of the copy of `sourcePart` (made on first call). `referencedFrom`
    // is the bridge through which the part was reached: some parts (diagram data) name
    // relationships of that holder. Returns "" when the source lacks the part.
    std::string copy(const std::string& sourcePart, RelationshipBridge& referencedFrom);

private:
    bool copyXmlPart(const std::string& sourcePart, const std::string& destinationPart,
                     const std::string& contentType, RelationshipBridge& referencedFrom);

    ImportSession& session_;
    std::map<std::string, std::string> copies_;
};

// Rewrites every attribute in the relationships namespace (and o:relid) below `root` through
// `bridge`; a reference that cannot be carried is removed with the attribute, or with its
// element where the element is nothing without it (header and footer references). Returns how
// many references changed.
int rewriteReferences(pugi::xml_node root, const ns::NamespaceMap& names, RelationshipBridge& bridge);

// Tells the relationship attributes of a part: r:id, r:embed, r:link, r:dm, ... and o:relid.
// Asked for every attribute of imported content, so the part's prefixes for them are looked up
// once, when it is made.
class ReferenceAttributes {
public:
    explicit ReferenceAttributes(const ns::NamespaceMap& names);
    bool operator()(const char* attributeName) const;
    // The same for a name split already: its prefix, and the local part after it.
    bool operator()(std::string_view prefix, const char* local) const;

private:
    const std::vector<std::string>& relationshipPrefixes_;
    const std::vector<std::string>& officePrefixes_;
};

// rewriteReferences for the attributes of `node` alone, for a walk of its own: `node` is added to
// `emptied` instead of being removed, for the caller to remove once its walk is over.
int rewriteReferencesOf(pugi::xml_node node, const ReferenceAttributes& isReference, RelationshipBridge& bridge,
                        std::vector<pugi::xml_node>& emptied);

} // namespace word

namespace word {

// The root element of the destination's part of `relationshipType` related to `holder`, made
// (under `wantedName`, with an empty `rootName` element declaring the main namespace) when the
// destination has none.
pugi::xml_node ensureRelatedPart(Package& destination, const std::string& holder, const char* relationshipType,
                                 const std::string& wantedName, const char* contentType, const char* rootName);
// Removes `holder`'s relationships of `relationshipType`: before a part of that type is made for a
// holder whose relationship names a part the package lacks.
void removeRelationships(Package& destination, const std::string& holder, const char* relationshipType);

} // namespace word
