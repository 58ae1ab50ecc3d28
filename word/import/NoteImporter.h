#pragma once
// Footnotes and endnotes of imported content: each note that the content refers to is moved
// into the destination's notes part (made, with its separator notes, when the destination has
// none) under an id above the highest in use there. Separator notes are never copied: the
// destination has its own.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace word {

class RelationshipBridge;

enum class NoteKind { Footnote, Endnote };

class NoteImporter {
public:
    NoteImporter(ImportSession& session, NoteKind kind);
    ~NoteImporter();

    // The destination id of the source note `sourceId`, moving the note on first use; "" when
    // the source lacks it (a warning says so and the caller drops the reference).
    std::string map(const std::string& sourceId);

private:
    pugi::xml_node destinationRoot();

    ImportSession& session_;
    NoteKind kind_;
    pugi::xml_node sourceRoot_; // of the source's notes part, in the source package
    std::unique_ptr<ns::NamespaceMap> sourceNames_;
    std::map<std::string, pugi::xml_node> sourceNotes_;
    std::map<std::string, std::string> mapped_;
    std::string sourcePart_;
    std::unique_ptr<RelationshipBridge> bridge_;
    std::vector<std::string> reboundPrefixes_; // bound otherwise in the destination's notes
};

// The root element of a source part, from the source's own tree (parsed once, read only); empty
// when `part` is "" or, with a warning ending in `whatIsLost`, when the part is not well-formed.
// Shared by the steps that read a part of the source without changing it.
pugi::xml_node readSourcePart(ImportSession& session, const std::string& part, const std::string& whatIsLost);

} // namespace word
