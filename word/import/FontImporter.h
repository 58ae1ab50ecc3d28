#pragma once
// Fonts of imported content. Fonts named by the content are added to the destination's font
// table when it lacks them. Theme fonts ("minorHAnsi") stand for the fonts of the document's
// theme; where the source's theme font differs from the destination's, the content names the
// source's font directly so that it keeps its look.

#include "word/import/ImportSession.h"
#include "word/import/Namespaces.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace word {

// The font names in the destination's font table, read once per importer and kept current as
// fonts are added: most imports add none, and the table need not be read for each.
struct FontCatalog {
    std::string part; // the font table they were read from; empty until read
    std::set<std::string> names;
};

class FontImporter {
public:
    FontImporter(ImportSession& session, FontCatalog& catalog);

    // The attribute names of w:rFonts as one part writes them: made once per walk.
    struct AttributeNames {
        explicit AttributeNames(const ns::NamespaceMap& names);
        std::string theme[4]; // w:asciiTheme, w:hAnsiTheme, w:eastAsiaTheme, w:cstheme
        std::string font[4];  // w:ascii, w:hAnsi, w:eastAsia, w:cs
    };

    // A w:rFonts element of imported content.
    void remap(pugi::xml_node fonts, const AttributeNames& names);
    // Adds the fonts named so far to the destination's font table. Run once, after all content.
    void finish();

private:
    using ThemeFonts = std::map<std::string, std::string>; // "minorHAnsi" -> typeface
    // Shared by every import of a theme; null without one.
    static std::shared_ptr<const ThemeFonts> readTheme(const Package& package, const std::string& main);
    static ThemeFonts fontsOfTheme(const std::shared_ptr<const pugi::xml_document>& theme);
    static const std::string* themeFont(const std::shared_ptr<const ThemeFonts>& theme, const std::string& name);

    ImportSession& session_;
    FontCatalog& catalog_;
    std::shared_ptr<const ThemeFonts> sourceTheme_;
    std::shared_ptr<const ThemeFonts> destinationTheme_;
    std::set<std::string> used_;
};

} // namespace word
