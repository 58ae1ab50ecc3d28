#pragma once
// Brings the main body of one package into another: every part, style, list definition, note,
// comment and identifier that the body needs is imported into the destination and remapped, so
// that the pasted content looks as it did in its own document and nothing of the destination is
// disturbed. One importer serves any number of imports into the same destination; it scans the
// destination once, so each import costs time in proportion to what is imported.

#include "word/package/Package.h"
#include "word/WordError.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace word {

struct ImportedBody {
    ImportedBody() = default;
    ImportedBody(ImportedBody&& other) noexcept;
    ImportedBody& operator=(ImportedBody&&) = delete;
    ~ImportedBody();

    // A <w:body> element holding the imported block-level content (paragraphs, tables, ...),
    // every reference already rewritten to point into the destination's main part. The source's
    // own final section properties are not among the blocks (see finalSection).
    pugi::xml_document blocks;
    // Instead of `blocks`, when the import was built inside the destination's tree: that
    // <w:body>, removed from the destination with this object.
    pugi::xml_node inDestination;
    // A copy of the source's final <w:sectPr> (header and footer references remapped), or empty.
    pugi::xml_document finalSection;
    // What could not be carried over, one sentence each, and which document it concerns (the
    // source, or a document gathered into it); nothing is dropped silently.
    std::vector<Warning> warnings;

    pugi::xml_node body() const { return inDestination ? inDestination : blocks.first_child(); }
    pugi::xml_node sectionProperties() const { return finalSection.first_child(); }
};

// The attribute by which a gathering document remembers, on the last section of every document
// appended to it, which document that was, so that what is said later about its sections can
// name it. Imports read it and never carry it over.
inline constexpr const char* kSectionSourceAttribute = "tg:source";

class FragmentImporter {
public:
    explicit FragmentImporter(Package& destination);
    ~FragmentImporter();

    // Imports the body of `source`'s main document part. `source` is not changed. Warnings and
    // errors name the source `displayName` (its own display name when empty). Throws
    // WordError(WordError::Stage::Paste, that name, reason) when the source cannot be read.
    ImportedBody import(const Package& source, const std::string& displayName = {});
    struct Options {
        // The source's blocks are removed as they are copied, so that their memory is freed while
        // the copy grows: for a source that nobody holds any more after the import.
        bool emptySource = false;
        // Parts copied unchanged (pictures, mostly) stay in the file the source was read from
        // and are read from there when the destination is saved (Package::copyPart).
        bool partsStayInFiles = false;
        // Where no section can start (a table cell, a text box, a note), the content takes the
        // section it lands in, `landingSection`: the source's section properties are dropped,
        // and with them the parts that only they name. Each document whose pages would have
        // looked otherwise is warned about.
        bool dropSections = false;
        pugi::xml_node landingSection;
    };
    // The same, with the imported blocks built under `scratch`, an element of the destination's
    // main part, so that a paste can move them into place instead of copying them.
    ImportedBody importInto(pugi::xml_node scratch, const Package& source, const std::string& displayName,
                            const Options& options);

private:
    struct State;
    Package& destination_;
    std::unique_ptr<State> state_;
};

} // namespace word
