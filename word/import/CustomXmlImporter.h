#pragma once
// Custom XML data that content controls of imported content are bound to (w:dataBinding names a
// data store item by its id). An item that the destination lacks is copied with its properties
// part, so that the bound controls keep showing and updating their data.

#include "word/import/ImportSession.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace word {

class RelationshipBridge;

class CustomXmlImporter {
public:
    explicit CustomXmlImporter(ImportSession& session);

    // The w:storeItemID of a w:dataBinding in imported content.
    void require(const std::string& storeItemId);
    // Copies the required items that the destination lacks, related from the main part through
    // `mainBridge`. Run once, after all content.
    void finish(RelationshipBridge& mainBridge);

private:
    // The data store item id of each custom XML part related from `main`: relationship id -> item id.
    static std::vector<std::pair<std::string, std::string>> items(const Package& package, const std::string& main);

    ImportSession& session_;
    std::set<std::string> required_; // upper case
};

} // namespace word
