#pragma once
// Styles of imported content. A style is matched by its name (ids differ between languages and
// producers): when the destination has a style of that name, the destination's wins and the
// content refers to its id; otherwise the source's style is copied under an id free in the
// destination, with the styles it is based on, linked to and followed by.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace word {

class RelationshipBridge;

// The destination's styles, read once per importer and kept current as styles are added.
struct StyleCatalog {
    bool loaded = false;
    std::map<std::string, std::string> idByName; // upper-case name -> id
    std::set<std::string> ids;
    std::string defaultParagraphName;            // upper case
    std::string docDefaults;                     // serialised, for comparison
};

class StyleImporter {
public:
    StyleImporter(ImportSession& session, StyleCatalog& catalog);
    ~StyleImporter();

    // The destination id for the source style `sourceId`, importing the style when needed.
    // An id that the source does not define is kept as it is.
    std::string map(const std::string& sourceId);

    // The source's default paragraph style id when it differs by name from the destination's
    // (paragraphs without a style must then name it), else "".
    const std::string& sourceDefaultNeedingName() const { return sourceDefaultNeedingName_; }

    struct ListMembership {
        std::string numId; // source w:numId
        std::string level; // w:ilvl, "0" when the style names none
    };
    // The list that the source style `sourceId` puts its paragraphs in (through its own
    // properties or those of the styles it is based on), when the destination's style of the same
    // name takes its place: the paragraphs must then name that list themselves, or they would
    // join the destination's list. Empty otherwise.
    std::optional<ListMembership> listLostByMatching(const std::string& sourceId);

    // Whether this import copied the source style `sourceId` (else the destination's style of
    // its name stands for it, or the source lacks it). Maps it first.
    bool copiesStyle(const std::string& sourceId);

    // A source style sheet and what imports look up in it.
    struct SourceSheet {
        explicit SourceSheet(pugi::xml_node root)
            : names(root)
        {
        }
        static SourceSheet index(std::shared_ptr<const pugi::xml_document> document);

        std::shared_ptr<const pugi::xml_document> document; // null when there is none
        ns::NamespaceMap names;
        std::map<std::string, pugi::xml_node> styles;       // by id, the first of each
        std::vector<std::pair<std::string, std::string>> defaultParagraphStyles; // id, upper-case name
        std::string docDefaults;                            // serialised, for comparison
    };

private:
    void loadCatalog();
    pugi::xml_node destinationRoot();
    std::optional<ListMembership> findListLostByMatching(const std::string& sourceId);

    ImportSession& session_;
    StyleCatalog& catalog_;
    std::shared_ptr<const SourceSheet> sheet_;
    std::map<std::string, std::string> mapped_;
    std::set<std::string> imported_; // source ids copied into the destination by this import
    // listLostByMatching's answers: once a style is mapped, its answer stays the same for the
    // import, and most paragraphs name one of a few styles.
    std::map<std::string, std::optional<ListMembership>> lostLists_;
    std::string sourceDefaultNeedingName_;
    std::string sourcePart_;
    std::unique_ptr<RelationshipBridge> bridge_; // made, with the namespaces merged, on the first style copied
    std::vector<std::string> reboundPrefixes_;   // bound otherwise in the destination's style sheet
};

} // namespace word
