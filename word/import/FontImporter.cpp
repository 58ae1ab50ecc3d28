#include "word/import/FontImporter.h"

#include "word/import/NoteImporter.h"
#include "word/import/PartCopier.h"
#include "word/import/SharedParts.h"
#include "word/import/TreeWalk.h"
#include "word/WordError.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace word {

namespace {

struct ThemeSlot {
    const char* themeAttribute; // w:asciiTheme
    const char* fontAttribute;  // w:ascii
};

const ThemeSlot kSlots[] = {
    {"asciiTheme", "ascii"}, {"hAnsiTheme", "hAnsi"}, {"eastAsiaTheme", "eastAsia"}, {"cstheme", "cs"}};

// The first element at or below `root`, in document order, whose local name is `local`.
pugi::xml_node firstNamed(pugi::xml_node root, std::string_view local)
{
    pugi::xml_node found;
    forEachInDocumentOrder(root, [&](pugi::xml_node node) {
        if (!found && node.type() == pugi::node_element && ns::localName(node.name()) == local)
            found = node;
        return !found;
    });
    return found;
}

} // namespace

FontImporter::AttributeNames::AttributeNames(const ns::NamespaceMap& names)
{
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot) {
        theme[slot] = names.qualify(ns::W, kSlots[slot].themeAttribute);
        font[slot] = names.qualify(ns::W, kSlots[slot].fontAttribute);
    }
}

FontImporter::FontImporter(ImportSession& session, FontCatalog& catalog)
    : session_(session)
    , catalog_(catalog)
    , sourceTheme_(readTheme(session.source, session.sourceMain))
{
    if (sourceTheme_ && !sourceTheme_->empty())
        destinationTheme_ = readTheme(session.destination, session.destinationMain);
}

// The theme's major and minor fonts under the names that w:rFonts uses for them.
std::shared_ptr<const FontImporter::ThemeFonts> FontImporter::readTheme(const Package& package, const std::string& main)
{
    const std::string part = package.relatedPart(main, reltype::Theme);
    if (part.empty())
        return nullptr;
    std::shared_ptr<const pugi::xml_document> theme;
    try {
        theme = sharedparts::parse(package, part);
    } catch (const WordError&) {
    }
    if (!theme)
        return nullptr;
    return sharedparts::madeOnce<ThemeFonts>(theme, fontsOfTheme);
}

const std::string* FontImporter::themeFont(const std::shared_ptr<const ThemeFonts>& theme, const std::string& name)
{
    if (!theme)
        return nullptr;
    auto found = theme->find(name);
    return found == theme->end() ? nullptr : &found->second;
}

FontImporter::ThemeFonts FontImporter::fontsOfTheme(const std::shared_ptr<const pugi::xml_document>& theme)
{
    ThemeFonts fonts;
    const struct {
        const char* element;
        const char* prefix;
    } schemes[] = {{"majorFont", "major"}, {"minorFont", "minor"}};
    const struct {
        const char* element;
        std::vector<const char*> names;
    } scripts[] = {{"latin", {"HAnsi", "Ascii"}}, {"ea", {"EastAsia"}}, {"cs", {"Bidi"}}};
    for (const auto& scheme : schemes) {
        const pugi::xml_node font = firstNamed(theme->document_element(), scheme.element);
        for (const auto& script : scripts) {
            for (pugi::xml_node child : font.children()) {
                if (ns::localName(child.name()) != script.element)
                    continue;
                for (const char* name : script.names)
                    fonts[std::string(scheme.prefix) + name] = child.attribute("typeface").value();
            }
        }
    }
    return fonts;
}

void FontImporter::remap(pugi::xml_node fonts, const AttributeNames& names)
{
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot) {
        pugi::xml_attribute theme = fonts.attribute(names.theme[slot].c_str());
        if (!theme)
            continue;
        const std::string name = theme.value();
        const std::string* source = themeFont(sourceTheme_, name);
        if (!source || source->empty())
            continue;
        const std::string* destination = themeFont(destinationTheme_, name);
        if (destination && *destination == *source)
            continue;
        pugi::xml_attribute font = fonts.attribute(names.font[slot].c_str());
        if (!font)
            font = fonts.append_attribute(names.font[slot].c_str());
        font.set_value(source->c_str());
        fonts.remove_attribute(theme);
    }
    for (const std::string& attribute : names.font) {
        const char* font = fonts.attribute(attribute.c_str()).value();
        if (*font)
            used_.insert(font);
    }
}

void FontImporter::finish()
{
    if (used_.empty())
        return;
    const std::string destinationPart = session_.destination.relatedPart(session_.destinationMain, reltype::FontTable);
    const std::string sourcePart = session_.source.relatedPart(session_.sourceMain, reltype::FontTable);
    if (destinationPart.empty())
        return; // a document without a font table leaves the choice of fonts to the reader
    if (catalog_.part != destinationPart) {
        catalog_.part = destinationPart;
        catalog_.names.clear();
        const pugi::xml_node table = session_.destination.readXml(destinationPart).document_element();
        const std::string name = ns::NamespaceMap(table).qualify(ns::W, "name");
        for (pugi::xml_node font : table.children())
            catalog_.names.insert(font.attribute(name.c_str()).value());
    }
    if (std::all_of(used_.begin(), used_.end(), [this](const std::string& font) { return catalog_.names.count(font) > 0; }))
        return; // the usual case: the destination has every font named
    // Read only and shared: documents of one template carry the same font table.
    std::shared_ptr<const pugi::xml_document> sourceTable;
    if (!sourcePart.empty()) {
        try {
            sourceTable = sharedparts::parse(session_.source, sourcePart);
        } catch (const WordError&) {
        }
        if (!sourceTable)
            session_.warn("The part " + sourcePart + " could not be read; fonts missing in the master are not described.");
    }
    if (!sourceTable)
        return;
    const pugi::xml_node sourceRoot = sourceTable->document_element();

    // Read only until a font is added: an unchanged part is saved as it came.
    pugi::xml_node root = session_.destination.readXml(destinationPart).document_element();
    const ns::NamespaceMap sourceNames(sourceRoot);
    const std::string sourceName = sourceNames.qualify(ns::W, "name");
    RelationshipBridge bridge(session_, sourcePart, destinationPart);
    bool merged = false;
    for (pugi::xml_node font : sourceRoot.children()) {
        const std::string name = font.attribute(sourceName.c_str()).value();
        if (!used_.count(name) || !catalog_.names.insert(name).second)
            continue;
        if (!merged) {
            root = session_.destination.xml(destinationPart).document_element();
            ns::mergeDeclarations(root, sourceRoot);
            merged = true;
        }
        rewriteReferences(root.append_copy(font), sourceNames, bridge);
    }
}

} // namespace word
