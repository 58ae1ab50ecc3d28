#pragma once
// List definitions of imported content. Every list of an import gets new w:num and
// w:abstractNum ids and a new w:nsid, so it keeps its own format and numbering: it never joins
// a list of the destination or of another import, and restarts as it did in its own document.

#include "word/import/IdCounter.h"
#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace word {

class ContentRemapper;
class RelationshipBridge;

// The destination's highest list ids, read once per importer.
struct NumberingCatalog {
    bool loaded = false;
    IdCounter abstractIds{0};
    IdCounter numIds{1}; // 0 is "no list"
    IdCounter pictureBulletIds{0};
    // Where new entries go, so that no import walks the destination's lists again.
    pugi::xml_node firstNum;         // new list definitions go before it
    pugi::xml_node cleanup;          // w:numIdMacAtCleanup: new lists go before it
};

class NumberingImporter {
public:
    NumberingImporter(ImportSession& session, NumberingCatalog& catalog);
    ~NumberingImporter();

    // The destination w:numId for the source's; "0" (no list) stays "0". A list the source
    // does not define becomes "0", as it showed in its own document.
    std::string map(const std::string& sourceNumId);
    // The destination w:numPicBulletId for the source's picture bullet.
    std::string mapPictureBullet(const std::string& sourceId);

private:
    std::string mapAbstract(const std::string& sourceAbstractId);
    void releaseSource(pugi::xml_node node);
    void loadCatalog();
    pugi::xml_node destinationRoot();
    std::string wName(const char* local) const { return sourceNames_->qualify(ns::W, local); }

    ImportSession& session_;
    NumberingCatalog& catalog_;
    pugi::xml_node sourceRoot_; // of the source's list part, in the source package
    std::unique_ptr<ns::NamespaceMap> sourceNames_;
    pugi::xml_node destinationRoot_; // the destination's list part, once this import reached it
    std::map<std::string, pugi::xml_node> sourceNums_;
    std::map<std::string, pugi::xml_node> sourceAbstracts_;
    std::map<std::string, pugi::xml_node> sourcePictureBullets_;
    std::map<std::string, std::string> mappedNums_;
    std::map<std::string, std::string> mappedAbstracts_;
    std::map<std::string, std::string> mappedPictureBullets_;
    std::string sourcePart_;
    std::unique_ptr<RelationshipBridge> bridge_;
    std::unique_ptr<ContentRemapper> remapper_; // with bridge_, for every definition copied
    std::vector<std::string> reboundPrefixes_; // bound otherwise in the destination's list part
};

} // namespace word
