#include "FragmentImporter.h"

#include "BookmarkRenamer.h"
#include "CommentImporter.h"
#include "CustomXmlImporter.h"
#include "ContentRemapper.h"
#include "DestinationIndex.h"
#include "FontImporter.h"
#include "Namespaces.h"
#include "NoteImporter.h"
#include "NumberingImporter.h"
#include "PartCopier.h"
#include "StyleImporter.h"
#include "package/WordError.h"

#include <algorithm>

namespace word {

struct FragmentImporter::State {
    std::string destinationMain;
    std::unique_ptr<DestinationIndex> index; // made on the first import
    StyleCatalog styles;
    NumberingCatalog numbering;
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
        throw WordError("paste", sourceName, error.reason());
    }
    const ns::NamespaceMap names(sourceRoot);
    pugi::xml_node sourceBody = sourceRoot.child(names.qualify(ns::W, "body").c_str());
    if (!sourceBody)
        throw WordError("paste", sourceName, "the document has no body");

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
    FontImporter fonts(session);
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
    if (finalSection) {
        pugi::xml_node copy = result.finalSection.append_copy(finalSection);
        if (bodyDeclares)
            ns::carryDeclarations(sourceBody, copy);
        ns::keepBindings(copy, sourceRoot, rebound);
    }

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
