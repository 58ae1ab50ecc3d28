#pragma once
// Comments of imported content, moved into the destination's comments part under ids above the
// highest in use, with their entries in the extension parts (commentsExtended, commentsIds,
// commentsExtensible, people): paragraph ids and durable ids made unique in the destination.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace word {

class RelationshipBridge;

class CommentImporter {
public:
    explicit CommentImporter(ImportSession& session);
    ~CommentImporter();

    // The destination id of the source comment `sourceId`, moving it on first use; "" when the
    // source lacks it (a warning says so and the caller drops the reference).
    std::string map(const std::string& sourceId);
    // Carries the extension entries of the comments moved so far. Run once, after the content.
    void finish();

private:
    pugi::xml_node destinationRoot();
    void carryExtension(const char* relationshipType, const char* entry, const char* wantedName);
    void carryPeople();

    ImportSession& session_;
    pugi::xml_node sourceRoot_; // of the source's comments part, in the source package
    std::unique_ptr<ns::NamespaceMap> sourceNames_;
    std::map<std::string, pugi::xml_node> sourceComments_;
    std::map<std::string, std::string> mapped_;
    std::set<std::string> authors_;
    std::map<std::string, std::string> durableIds_;
    std::string sourcePart_;
    std::unique_ptr<RelationshipBridge> bridge_;
    std::vector<std::string> reboundPrefixes_; // bound otherwise in the destination's comments
};

} // namespace word
