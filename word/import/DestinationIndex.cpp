#include "word/import/DestinationIndex.h"

#include "word/import/Namespaces.h"
#include "word/import/TreeWalk.h"
#include "word/model/Utf8.h"
#include "word/WordError.h"

#include <algorithm>
#include <cstdio>

namespace word {

namespace {

constexpr std::size_t kMaxBookmarkName = 40;

// Content parts are read through the package's own tree, read only, so that a part nobody
// changes is saved as it came; one that is not well-formed has nothing to count.
pugi::xml_node readOnly(const Package& package, const std::string& part)
{
    if (part.empty())
        return {};
    try {
        return package.readXml(part).document_element();
    } catch (const WordError&) {
        return {};
    }
}

const char* const kCommentExtensionTypes[] = {
    "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds",
    "http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible",
};

} // namespace

DestinationIndex::DestinationIndex(Package& destination)
{
    const std::string main = destination.mainDocumentPart();
    scanContent(destination.xml(main).document_element());

    for (const Relationship& relationship : destination.relationships(main).all()) {
        if (relationship.external)
            continue;
        const std::string part = Package::resolveTarget(main, relationship.target);
        const bool notes = relationship.type == reltype::Footnotes || relationship.type == reltype::Endnotes;
        const bool content = notes || relationship.type == reltype::Header || relationship.type == reltype::Footer
            || relationship.type == reltype::Comments;
        const bool extension = std::any_of(std::begin(kCommentExtensionTypes), std::end(kCommentExtensionTypes),
                                           [&](const char* type) { return relationship.type == type; });
        if (!content && !extension)
            continue;
        pugi::xml_node root = readOnly(destination, part);
        if (!root)
            continue;
        if (extension) {
            for (pugi::xpath_node found : root.select_nodes(".//@*[local-name()='durableId']"))
                durableIds_.insert(upper(found.attribute().value()));
            continue;
        }
        scanContent(root);
        if (relationship.type == reltype::Footnotes)
            scanNotes(root, footnoteIds_);
        else if (relationship.type == reltype::Endnotes)
            scanNotes(root, endnoteIds_);
        else if (relationship.type == reltype::Comments)
            scanNotes(root, commentIds_);
    }

    if (pugi::xml_node root = readOnly(destination, destination.relatedPart(main, reltype::Numbering))) {
        for (pugi::xpath_node found : root.select_nodes(".//*[local-name()='nsid']/@*[local-name()='val']"))
            listSignatures_.insert(upper(found.attribute().value()));
    }
}

void DestinationIndex::scanContent(pugi::xml_node root)
{
    const ns::NamespaceMap names(root);
    const std::string paraId = names.qualify(ns::W14, "paraId");
    const std::string wId = names.qualify(ns::W, "id");
    const std::string wName = names.qualify(ns::W, "name");
    const std::string spidName = names.qualify(ns::O, "spid");
    forEachInDocumentOrder(root, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element) {
            const std::string_view local = ns::localName(node.name());
            if (local == "docPr" || local == "cNvPr") {
                drawingIds_.noteUsed(node.attribute("id").value());
            } else if (names.is(node.name(), ns::W, "bookmarkStart") || names.is(node.name(), ns::W, "bookmarkEnd")) {
                bookmarkIds_.noteUsed(node.attribute(wId.c_str()).value());
                if (pugi::xml_attribute name = node.attribute(wName.c_str()))
                    bookmarkNames_.insert(upper(name.value()));
            }
            if (pugi::xml_attribute id = node.attribute(paraId.c_str()))
                paragraphIds_.insert(upper(id.value()));
            if (names.inNamespace(node.name(), ns::V)) {
                if (pugi::xml_attribute id = node.attribute("id"))
                    shapeIds_.insert(id.value());
            }
            if (pugi::xml_attribute spid = node.attribute(spidName.c_str()))
                shapeIds_.insert(spid.value());
        }
    });
}

void DestinationIndex::scanNotes(pugi::xml_node root, IdCounter& ids)
{
    const ns::NamespaceMap names(root);
    const std::string wId = names.qualify(ns::W, "id");
    for (pugi::xml_node note : root.children())
        ids.noteUsed(note.attribute(wId.c_str()).value());
}

std::string DestinationIndex::claimBookmarkName(const std::string& wanted)
{
    if (bookmarkNames_.insert(upper(wanted)).second)
        return wanted;
    int& suffix = nextSuffix_.try_emplace(upper(wanted), 1).first->second;
    // The limit counts characters: the name is cut between them, never inside one's bytes.
    const std::u32string characters = utf8::decode(wanted);
    std::string name;
    do {
        const std::string tail = "_" + std::to_string(suffix++);
        const std::size_t kept = std::min(characters.size(), kMaxBookmarkName - tail.size());
        name = utf8::encode(std::u32string_view(characters).substr(0, kept)) + tail;
    } while (!bookmarkNames_.insert(upper(name)).second);
    return name;
}

std::string DestinationIndex::claimParagraphId(const std::string& wanted)
{
    if (!wanted.empty() && paragraphIds_.insert(upper(wanted)).second)
        return wanted;
    return freshHex(paragraphIds_);
}

std::string DestinationIndex::claimShapeId(const std::string& wanted, bool numbered)
{
    if (shapeIds_.insert(wanted).second)
        return wanted;
    std::size_t digits = wanted.size();
    while (numbered && digits > 0 && wanted[digits - 1] >= '0' && wanted[digits - 1] <= '9')
        --digits;
    if (numbered && digits < wanted.size() && wanted.size() - digits < 10) {
        for (long n = std::stol(wanted.substr(digits)) + 1;; ++n) {
            std::string id = wanted.substr(0, digits) + std::to_string(n);
            if (shapeIds_.insert(id).second)
                return id;
        }
    }
    for (int n = 1;; ++n) {
        std::string id = wanted + "_" + std::to_string(n);
        if (shapeIds_.insert(id).second)
            return id;
    }
}

std::string DestinationIndex::freshDurableId()
{
    return freshHex(durableIds_);
}

std::string DestinationIndex::freshListSignature()
{
    return freshHex(listSignatures_);
}

// Eight hex digits below 0x80000000 (the range that paraId and durableId allow), not yet used.
std::string DestinationIndex::freshHex(std::set<std::string>& used)
{
    for (;;) {
        char text[9];
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(random_() % 0x7FFFFFFEu) + 1u);
        if (used.insert(text).second)
            return text;
    }
}

} // namespace word
