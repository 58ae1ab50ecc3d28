#include "word/import/NoteImporter.h"

#include "word/import/ContentRemapper.h"
#include "word/import/PartCopier.h"
#include "word/WordError.h"

#include <cstring>

namespace word {

namespace {

struct NoteFormat {
    const char* relationshipType;
    const char* partName;
    const char* contentType;
    const char* root;
    const char* note;
    const char* separatorMark;
    const char* continuationMark;
    const char* noun;
};

const NoteFormat& formatOf(NoteKind kind)
{
    static const NoteFormat footnotes{reltype::Footnotes, "/word/footnotes.xml",
                                      "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
                                      "w:footnotes", "w:footnote", "w:separator", "w:continuationSeparator", "footnote"};
    static const NoteFormat endnotes{reltype::Endnotes, "/word/endnotes.xml",
                                     "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml",
                                     "w:endnotes", "w:endnote", "w:separator", "w:continuationSeparator", "endnote"};
    return kind == NoteKind::Footnote ? footnotes : endnotes;
}

// A notes part that a word processor accepts starts with the two separator notes (ids -1 and 0).
void addSeparators(pugi::xml_node root, const NoteFormat& format)
{
    const char* types[] = {"separator", "continuationSeparator"};
    const char* marks[] = {format.separatorMark, format.continuationMark};
    for (int index = 0; index < 2; ++index) {
        pugi::xml_node note = root.append_child(format.note);
        note.append_attribute("w:type") = types[index];
        note.append_attribute("w:id") = index - 1;
        pugi::xml_node paragraph = note.append_child("w:p");
        pugi::xml_node spacing = paragraph.append_child("w:pPr").append_child("w:spacing");
        spacing.append_attribute("w:after") = "0";
        spacing.append_attribute("w:line") = "240";
        spacing.append_attribute("w:lineRule") = "auto";
        paragraph.append_child("w:r").append_child(marks[index]);
    }
}

} // namespace

pugi::xml_node readSourcePart(ImportSession& session, const std::string& part, const std::string& whatIsLost)
{
    if (part.empty())
        return {};
    try {
        return session.source.readXml(part).document_element();
    } catch (const WordError&) {
        session.warn("The part " + part + " could not be read; " + whatIsLost);
        return {};
    }
}

NoteImporter::NoteImporter(ImportSession& session, NoteKind kind)
    : session_(session)
    , kind_(kind)
{
    const NoteFormat& format = formatOf(kind_);
    sourcePart_ = session_.source.relatedPart(session_.sourceMain, format.relationshipType);
    sourceRoot_ = readSourcePart(session_, sourcePart_, std::string("its ") + format.noun + "s are left out.");
    sourceNames_ = std::make_unique<ns::NamespaceMap>(sourceRoot_);
    const std::string id = sourceNames_->qualify(ns::W, "id");
    const std::string type = sourceNames_->qualify(ns::W, "type");
    for (pugi::xml_node note : sourceRoot_.children()) {
        const char* noteType = note.attribute(type.c_str()).value();
        if (*noteType && std::strcmp(noteType, "normal") != 0)
            continue; // separators and continuation notices
        sourceNotes_.emplace(note.attribute(id.c_str()).value(), note);
    }
}

NoteImporter::~NoteImporter() = default;

pugi::xml_node NoteImporter::destinationRoot()
{
    const NoteFormat& format = formatOf(kind_);
    pugi::xml_node root = ensureRelatedPart(session_.destination, session_.destinationMain, format.relationshipType,
                                            format.partName, format.contentType, format.root);
    if (!root.first_child()) // made just now, or left empty
        addSeparators(root, format);
    if (!bridge_) {
        reboundPrefixes_ = ns::mergeDeclarations(root, sourceRoot_);
        bridge_ = std::make_unique<RelationshipBridge>(
            session_, sourcePart_, session_.destination.relatedPart(session_.destinationMain, format.relationshipType));
    }
    return root;
}

std::string NoteImporter::map(const std::string& sourceId)
{
    if (auto known = mapped_.find(sourceId); known != mapped_.end())
        return known->second;
    const NoteFormat& format = formatOf(kind_);
    auto source = sourceNotes_.find(sourceId);
    if (source == sourceNotes_.end()) {
        session_.warn(std::string("A reference to ") + format.noun + " " + sourceId
                      + " was left out: the document does not contain that " + format.noun + ".");
        return mapped_.emplace(sourceId, std::string()).first->second;
    }

    pugi::xml_node root = destinationRoot();
    const long long next = kind_ == NoteKind::Footnote ? session_.index.nextFootnoteId() : session_.index.nextEndnoteId();
    const std::string id = std::to_string(next);
    mapped_.emplace(sourceId, id);
    pugi::xml_node copy = root.append_copy(source->second);
    ns::keepBindings(copy, sourceRoot_, reboundPrefixes_);
    copy.attribute(sourceNames_->qualify(ns::W, "id").c_str()).set_value(id.c_str());
    remapContent(session_, copy, *sourceNames_, *bridge_);
    return id;
}

} // namespace word
