#include "word/import/FragmentImporter.h"

#include "word/import/BookmarkRenamer.h"
#include "word/import/CommentImporter.h"
#include "word/import/CustomXmlImporter.h"
#include "word/import/ContentRemapper.h"
#include "word/import/DestinationIndex.h"
#include "word/import/FontImporter.h"
#include "word/import/Namespaces.h"
#include "word/import/NoteImporter.h"
#include "word/import/NumberingImporter.h"
#include "word/import/PartCopier.h"
#include "word/import/StyleImporter.h"
#include "word/model/Sections.h"
#include "word/WordError.h"

#include <algorithm>

namespace word {

namespace {

// Whether a document whose sections are `own` would have looked otherwise in `landing`: more
// than one section, headers or footers, or another page.
bool sectionsWouldShow(const std::vector<pugi::xml_node>& own, pugi::xml_node landing)
{
    if (own.size() > 1)
        return true;
    for (pugi::xml_node sectPr : own) {
        for (pugi::xml_node reference : sections::ownReferences(sectPr)) {
            if (reference)
                return true;
        }
        if (landing && !sections::samePageSetup(sectPr, landing))
            return true;
        if (sectPr.child("w:cols").attribute("w:num").as_int(1) > 1)
            return true;
    }
    return false;
}

// Reads and removes the source marks of the sections of `body` (its paragraphs' and `final`).
// With `drop` set, removes the sections too and returns the documents whose pages would have
// looked otherwise in `landing`, each once: a section belongs to the document named on the next
// marked section, the last ones to `sourceName`.
std::vector<std::string> takeSections(pugi::xml_node body, pugi::xml_node final, bool drop, pugi::xml_node landing,
                                      const std::string& sourceName)
{
    std::vector<std::string> affected;
    std::vector<pugi::xml_node> group;
    auto close = [&](const std::string& name) {
        if (drop && !group.empty() && sectionsWouldShow(group, landing)
            && std::find(affected.begin(), affected.end(), name) == affected.end())
            affected.push_back(name);
        group.clear();
    };
    for (pugi::xml_node block : body.children()) {
        pugi::xml_node sectPr = block.child("w:pPr").child("w:sectPr");
        if (!sectPr)
            continue;
        const std::string name = sectPr.attribute(kSectionSourceAttribute).value();
        sectPr.remove_attribute(kSectionSourceAttribute);
        group.push_back(sectPr);
        if (!name.empty())
            close(name);
    }
    std::string finalName = sourceName;
    if (final) {
        if (const char* name = final.attribute(kSectionSourceAttribute).value(); *name)
            finalName = name;
        final.remove_attribute(kSectionSourceAttribute);
        group.push_back(final);
    }
    close(finalName);
    if (drop) {
        for (pugi::xml_node block : body.children())
            block.child("w:pPr").remove_child("w:sectPr");
    }
    return affected;
}

} // namespace

struct FragmentImporter::State {
    std::string destinationMain;
    std::unique_ptr<DestinationIndex> index; // made on the first import
    StyleCatalog styles;
    NumberingCatalog numbering;
    FontCatalog fonts;
};

FragmentImporter::FragmentImporter(Package& destination)
    : destination_(destination)
    , state_(std::make_unique<State>())
{
    state_->destinationMain = destination_.mainDocumentPart();
}

FragmentImporter::~FragmentImporter() = default;

ImportedBody::ImportedBody(ImportedBody&& other) noexcept
    : blocks(std::move(other.blocks))
    , inDestination(other.inDestination)
    , finalSection(std::move(other.finalSection))
    , warnings(std::move(other.warnings))
{
    other.inDestination = pugi::xml_node();
}

ImportedBody::~ImportedBody()
{
    if (inDestination)
        inDestination.parent().remove_child(inDestination);
}

ImportedBody FragmentImporter::import(const Package& source, const std::string& displayName)
{
    return importInto(pugi::xml_node(), source, displayName, Options{});
}

ImportedBody FragmentImporter::importInto(pugi::xml_node scratch, const Package& source, const std::string& displayName,
                                          const Options& options)
{
    // Read-only access apart from emptying the body when asked: its tree was parsed when it was opened.
    const std::string sourceMain = source.mainDocumentPart();
    const std::string sourceName = displayName.empty() ? source.displayName() : displayName;
    pugi::xml_node sourceRoot;
    try {
        sourceRoot = source.readXml(sourceMain).document_element();
    } catch (const WordError& error) {
        throw WordError(WordError::Stage::Paste, sourceName, error.reason());
    }
    const ns::NamespaceMap names(sourceRoot);
    pugi::xml_node sourceBody = sourceRoot.child(names.qualify(ns::W, "body").c_str());
    if (!sourceBody)
        throw WordError(WordError::Stage::Paste, sourceName, "the document has no body");

    if (!state_->index)
        state_->index = std::make_unique<DestinationIndex>(destination_);

    ImportedBody result;
    ImportSession session(source, sourceName, destination_, *state_->index, result.warnings, sourceMain, state_->destinationMain);
    session.partsStayInFiles = options.partsStayInFiles;
    session.emptySource = options.emptySource;
    PartCopier parts(session);
    StyleImporter styles(session, state_->styles);
    NumberingImporter numbering(session, state_->numbering);
    NoteImporter footnotes(session, NoteKind::Footnote);
    NoteImporter endnotes(session, NoteKind::Endnote);
    CommentImporter comments(session);
    BookmarkRenamer bookmarks(session);
    FontImporter fonts(session, state_->fonts);
    CustomXmlImporter customXml(session);
    session.parts = &parts;
    session.styles = &styles;
    session.numbering = &numbering;
    session.footnotes = &footnotes;
    session.endnotes = &endnotes;
    session.comments = &comments;
    session.bookmarks = &bookmarks;
    session.fonts = &fonts;
    session.customXml = &customXml;

    pugi::xml_node body;
    if (scratch)
        body = result.inDestination = scratch.append_child(sourceBody.name());
    else
        body = result.blocks.append_child(sourceBody.name());
    const std::string sectPr = names.qualify(ns::W, "sectPr");
    pugi::xml_node finalSection = sourceBody.last_child();
    while (finalSection && finalSection.type() != pugi::node_element)
        finalSection = finalSection.previous_sibling();
    if (finalSection && sectPr != finalSection.name())
        finalSection = pugi::xml_node();
    // Prefixes that the master binds otherwise keep the source's meaning on each block.
    pugi::xml_node destinationRoot = destination_.xml(state_->destinationMain).document_element();
    const std::vector<std::string> rebound = ns::mergeDeclarations(destinationRoot, sourceRoot);
    const bool bodyDeclares = std::any_of(sourceBody.attributes_begin(), sourceBody.attributes_end(),
                                          [](const pugi::xml_attribute& a) { return ns::prefixOf(a.name()) == "xmlns"; });
    for (pugi::xml_node child = sourceBody.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child != finalSection) {
            pugi::xml_node copy = body.append_copy(child);
            if (bodyDeclares)
                ns::carryDeclarations(sourceBody, copy);
            ns::keepBindings(copy, sourceRoot, rebound);
            if (options.emptySource)
                sourceBody.remove_child(child);
        }
        child = next;
    }
    pugi::xml_node final;
    if (finalSection) {
        final = result.finalSection.append_copy(finalSection);
        if (bodyDeclares)
            ns::carryDeclarations(sourceBody, final);
        ns::keepBindings(final, sourceRoot, rebound);
    }
    for (const std::string& name : takeSections(body, final, options.dropSections, options.landingSection, sourceName))
        result.warnings.push_back({name, "Its sections could not be kept: it was inserted in a table cell, text box or "
                                         "note, where no section can start, and takes the page, headers and footers "
                                         "there."});
    if (options.dropSections)
        result.finalSection.reset();

    RelationshipBridge bridge(session, sourceMain, state_->destinationMain);
    remapContent(session, body, names, bridge);
    if (result.sectionProperties())
        remapContent(session, result.sectionProperties(), names, bridge);
    comments.finish();
    bookmarks.finish();
    fonts.finish();
    customXml.finish(bridge);
    return result;
}

} // namespace word
