#pragma once
// Brings the main body of one package into another: every part, style, list definition, note,
// comment and identifier that the body needs is imported into the destination and remapped, so
// that the pasted content looks as it did in its own document and nothing of the destination is
// disturbed. One importer serves any number of imports into the same destination; it scans the
// destination once, so each import costs time in proportion to what is imported.

#include "package/Package.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace word {

struct ImportedBody {
    // A <w:body> element holding the imported block-level content (paragraphs, tables, ...),
    // every reference already rewritten to point into the destination's main part. The source's
    // own final section properties are not among the blocks (see finalSection).
    pugi::xml_document blocks;
    // A copy of the source's final <w:sectPr> (header and footer references remapped), or empty.
    pugi::xml_document finalSection;
    // What could not be carried over, one sentence each; nothing is dropped silently.
    std::vector<std::string> warnings;

    pugi::xml_node body() const { return blocks.first_child(); }
    pugi::xml_node sectionProperties() const { return finalSection.first_child(); }
};

class FragmentImporter {
public:
    explicit FragmentImporter(Package& destination);
    ~FragmentImporter();

    // Imports the body of `source`'s main document part. `source` is not changed. Throws
    // WordError("paste", source.displayName(), reason) when the source cannot be read.
    ImportedBody import(Package& source);

private:
    struct State;
    Package& destination_;
    std::unique_ptr<State> state_;
};

} // namespace word
