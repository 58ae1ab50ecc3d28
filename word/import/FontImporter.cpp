#include "FontImporter.h"

#include "NoteImporter.h"
#include "PartCopier.h"

#include <cstring>
#include <vector>

namespace word {

namespace {

struct ThemeSlot {
    const char* themeAttribute; // w:asciiTheme
    const char* fontAttribute;  // w:ascii
};

const ThemeSlot kSlots[] = {
    {"asciiTheme", "ascii"}, {"hAnsiTheme", "hAnsi"}, {"eastAsiaTheme", "eastAsia"}, {"cstheme", "cs"}};

const char* const kFontAttributes[] = {"ascii", "hAnsi", "eastAsia", "cs"};

} // namespace

FontImporter::FontImporter(ImportSession& session)
    : session_(session)
    , sourceTheme_(readTheme(session.source, session.sourceMain))
{
    if (!sourceTheme_.empty())
        destinationTheme_ = readTheme(session.destination, session.destinationMain);
}

// The theme's major and minor fonts under the names that w:rFonts uses for them.
FontImporter::ThemeFonts FontImporter::readTheme(const Package& package, const std::string& main)
{
    ThemeFonts fonts;
    const std::string part = package.relatedPart(main, reltype::Theme);
    if (part.empty() || !package.hasPart(part))
        return fonts;
    pugi::xml_document theme;
    const std::string bytes = package.bytes(part);
    if (!theme.load_buffer(bytes.data(), bytes.size()))
        return fonts;
    const struct {
        const char* element;
        const char* prefix;
    } schemes[] = {{"majorFont", "major"}, {"minorFont", "minor"}};
    const struct {
        const char* element;
        std::vector<const char*> names;
    } scripts[] = {{"latin", {"HAnsi", "Ascii"}}, {"ea", {"EastAsia"}}, {"cs", {"Bidi"}}};
    for (const auto& scheme : schemes) {
        const std::string query = std::string(".//*[local-name()='") + scheme.element + "']";
        pugi::xml_node font = theme.select_node(query.c_str()).node();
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

void FontImporter::remap(pugi::xml_node fonts, const ns::NamespaceMap& names)
{
    for (const ThemeSlot& slot : kSlots) {
        pugi::xml_attribute theme = fonts.attribute(names.qualify(ns::W, slot.themeAttribute).c_str());
        if (!theme)
            continue;
        auto source = sourceTheme_.find(theme.value());
        if (source == sourceTheme_.end() || source->second.empty())
            continue;
        auto destination = destinationTheme_.find(theme.value());
        if (destination != destinationTheme_.end() && destination->second == source->second)
            continue;
        const std::string fontName = names.qualify(ns::W, slot.fontAttribute);
        pugi::xml_attribute font = fonts.attribute(fontName.c_str());
        if (!font)
            font = fonts.append_attribute(fontName.c_str());
        font.set_value(source->second.c_str());
        fonts.remove_attribute(theme);
    }
    for (const char* attribute : kFontAttributes) {
        const char* font = fonts.attribute(names.qualify(ns::W, attribute).c_str()).value();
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
    if (destinationPart.empty() || !session_.destination.hasPart(destinationPart))
        return; // a document without a font table leaves the choice of fonts to the reader
    pugi::xml_document source;
    if (!loadSourcePart(session_, sourcePart, source, "fonts missing in the master are not described."))
        return;

    // Read only until a font is added: an unchanged part is saved as it came.
    pugi::xml_node root = session_.destination.readXml(destinationPart).document_element();
    const ns::NamespaceMap destinationNames(root);
    const std::string destinationName = destinationNames.qualify(ns::W, "name");
    std::set<std::string> present;
    for (pugi::xml_node font : root.children())
        present.insert(font.attribute(destinationName.c_str()).value());

    pugi::xml_node sourceRoot = source.document_element();
    const ns::NamespaceMap sourceNames(sourceRoot);
    const std::string sourceName = sourceNames.qualify(ns::W, "name");
    RelationshipBridge bridge(session_, sourcePart, destinationPart);
    bool merged = false;
    for (pugi::xml_node font : sourceRoot.children()) {
        const std::string name = font.attribute(sourceName.c_str()).value();
        if (!used_.count(name) || !present.insert(name).second)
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
