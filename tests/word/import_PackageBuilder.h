#pragma once
// Small packages for importer tests, written part by part, plus helpers that import one into a
// master and read the result.

#include "word/import/FragmentImporter.h"
#include "word/package/Package.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace importtest {

inline constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The namespace declarations that a word processor puts on a document part's root.
std::string declarations();

class PackageBuilder {
public:
    PackageBuilder();
    PackageBuilder& body(const std::string& bodyContent);
    // An empty `contentType` leaves the part out of the manifest's overrides.
    PackageBuilder& part(const std::string& name, const std::string& bytes, const std::string& contentType);
    // A part related from the main part under `id`.
    PackageBuilder& related(const std::string& id, const std::string& type, const std::string& name,
                            const std::string& bytes, const std::string& contentType);
    PackageBuilder& relationship(const std::string& source, const std::string& id, const std::string& type,
                                 const std::string& target, bool external = false);
    PackageBuilder& styles(const std::string& stylesContent);
    PackageBuilder& numbering(const std::string& numberingContent);
    PackageBuilder& footnotes(const std::string& notesContent);
    PackageBuilder& endnotes(const std::string& notesContent);
    PackageBuilder& comments(const std::string& commentsContent);
    PackageBuilder& image(const std::string& id, const std::string& name, const std::string& bytes);

    std::string zip() const;
    std::unique_ptr<word::Package> open(const std::string& displayName = "fixture.docx") const;

private:
    struct PartContent {
        std::string bytes;
        std::string contentType;
    };
    struct Rel {
        std::string id, type, target;
        bool external;
    };
    std::map<std::string, PartContent> parts_;
    std::map<std::string, std::vector<Rel>> rels_;
};

// Type URIs and content types used by the fixtures.
namespace type {
inline constexpr const char* Styles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* Numbering = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr const char* Footnotes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes";
inline constexpr const char* Endnotes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes";
inline constexpr const char* Comments = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char* Image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* Header = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr const char* Hyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr const char* Chart = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr const char* Package = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/package";
inline constexpr const char* ChartStyle = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
inline constexpr const char* FontTable = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
inline constexpr const char* Theme = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
} // namespace type
namespace ct {
inline constexpr const char* Styles = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr const char* Numbering = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
inline constexpr const char* Footnotes = "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml";
inline constexpr const char* Endnotes = "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml";
inline constexpr const char* Comments = "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";
inline constexpr const char* Header = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
inline constexpr const char* Png = "image/png";
inline constexpr const char* Chart = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
inline constexpr const char* Xlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
inline constexpr const char* ChartStyle = "application/vnd.ms-office.chartstyle+xml";
inline constexpr const char* FontTable = "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";
inline constexpr const char* Theme = "application/vnd.openxmlformats-officedocument.theme+xml";
} // namespace ct

// A run holding an inline picture shown from relationship `id`.
std::string inlinePicture(int drawingId, const std::string& id);
// A master that already uses the identifiers imported content tends to use: style names under
// other ids, list 1 on definition 0, bookmark "Target", image part image1.png with drawing id 1,
// footnotes 1 and 5, comment 0.
PackageBuilder masterBuilder();

// Reading results back.
// The package saved and opened again, so that assertions see what a reader would.
std::unique_ptr<word::Package> roundTrip(const word::Package& package);
pugi::xml_document parsePart(word::Package& package, const std::string& partName);
// Every relationship reference (r:*) of every XML part that does not resolve to a relationship
// of its part, or whose internal target part is missing: "part: id".
std::vector<std::string> danglingReferences(word::Package& package);
// What `xpath` matches below `root`: the values of matched attributes, the text of matched elements.
std::vector<std::string> values(pugi::xml_node root, const char* xpath);
// The part that relationship `id` of `holder` points to ("" when none).
std::string targetOf(word::Package& package, const std::string& holder, const std::string& id);

// Appends the imported blocks to the end of `master`'s body (before its final section), as a
// paste at the end would, so that the whole package can be checked.
void spliceAtEnd(word::Package& master, const word::ImportedBody& imported);

// Which final section properties end up in the master after spliceAtEnd.
enum class FinalSection {
    Master,     // the master's own, as they were
    Appended,   // the imported document's appended to the master's body as well
};

// One import into a master, the way most tests need it.
struct SplicedImport {
    std::unique_ptr<word::Package> master; // as the import and the splice left it
    word::ImportedBody imported;
    std::unique_ptr<word::Package> saved;  // `master` saved and opened again
};

// Opens `master` and `source`, imports the source into the master, splices the imported blocks in
// at the end, and saves the master and opens it again.
SplicedImport importAndSplice(const PackageBuilder& master, const PackageBuilder& source,
                              FinalSection finalSection = FinalSection::Master);

} // namespace importtest
