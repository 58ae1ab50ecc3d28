// The importer on styles (matched by name, the destination's winning on a clash) and lists
// (new ids and signatures, so that imported lists never join another list).

#include "import_PackageBuilder.h"

#include "word/import/FragmentImporter.h"

#include <gtest/gtest.h>

#include <set>

using namespace importtest;
using word::FragmentImporter;

namespace {

// A source written in another language: "heading 1" under another id, a style whose id the
// master uses for another style, a quote style based on a style of its own, a linked
// character style, and a list whose level names a style.
PackageBuilder sourceWithStylesAndList()
{
    // The body holds four paragraphs in a fixed order, and the tests index into it: styled
    // berschrift1, styled MyStyle with a QuoteChar run, styled ListItem in list 1 at level 0, and
    // an unstyled one whose numId 0 means no list. A path like "w:p/w:pPr/w:pStyle/@w:val"
    // therefore yields three values, and the numId path yields two.
    PackageBuilder source;
    source
        .body("<w:p><w:pPr><w:pStyle w:val=\"berschrift1\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>"
              "<w:p><w:pPr><w:pStyle w:val=\"MyStyle\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"QuoteChar\"/></w:rPr>"
              "<w:t>own</w:t></w:r></w:p>"
              "<w:p><w:pPr><w:pStyle w:val=\"ListItem\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"
              "</w:pPr><w:r><w:t>first</w:t></w:r></w:p>"
              "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr></w:pPr></w:p>")
        .styles("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Standard\"><w:name w:val=\"Normal\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:styleId=\"berschrift1\"><w:name w:val=\"heading 1\"/>"
                "<w:basedOn w:val=\"Standard\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:name w:val=\"Source Base\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:default=\"0\" w:styleId=\"MyStyle\"><w:name w:val=\"Source Own\"/>"
                "<w:basedOn w:val=\"Base\"/><w:next w:val=\"Standard\"/><w:link w:val=\"QuoteChar\"/></w:style>"
                "<w:style w:type=\"character\" w:styleId=\"QuoteChar\"><w:name w:val=\"Source Own Char\"/>"
                "<w:link w:val=\"MyStyle\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:styleId=\"ListItem\"><w:name w:val=\"List Item\"/></w:style>")
        .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"11111111\"/><w:lvl w:ilvl=\"0\">"
                   "<w:start w:val=\"3\"/><w:numFmt w:val=\"lowerRoman\"/><w:pStyle w:val=\"ListItem\"/>"
                   "</w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    return source;
}

// Searches only the direct children of `styles`. When no style has that id it returns a null node,
// and pugixml lets child() and attribute() on a null node give empty results, so a chained value()
// reads "" and the comparison fails instead of crashing.
pugi::xml_node styleWithId(pugi::xml_node styles, const std::string& id)
{
    return styles.find_child_by_attribute("w:style", "w:styleId", id.c_str());
}

} // namespace

// The source's styles meet the master's in three ways. "heading 1" already exists under another
// id, MyStyle is an id the master gives to a different style, and Base, QuoteChar and ListItem are
// absent. Each case must end with references that point at a style of the right name.
TEST(ImportStyles, StylesAreMatchedByNameAndImportedWhenMissing)
{
    // The expectations below rely on the master offering Heading1 named "heading 1", a MyStyle
    // named "Master Own", and a default paragraph style with id Normal.
    auto master = masterBuilder().open();
    auto source = sourceWithStylesAndList().open();
    // The import changes the master in place; `imported` holds the rewritten body, which the test
    // reads alongside the master's styles.
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    pugi::xml_document stylesXml = parsePart(*roundTrip(*master), "/word/styles.xml");
    pugi::xml_node styles = stylesXml.document_element();

    const std::vector<std::string> paragraphStyles = values(imported.body(), "w:p/w:pPr/w:pStyle/@w:val");
    ASSERT_EQ(paragraphStyles.size(), 3u);
    // The match is by w:name, not by id: the source's id berschrift1 is replaced by the master's
    // id of the same-named style.
    EXPECT_EQ(paragraphStyles[0], "Heading1") << "same name, the master's id";
    const std::string own = paragraphStyles[1];
    // The same id names a different style ("Source Own" against "Master Own"), so the source's
    // style is copied under a fresh id, which is looked up below rather than predicted.
    EXPECT_NE(own, "MyStyle") << "the master's MyStyle is another style";
    pugi::xml_node ownStyle = styleWithId(styles, own);
    ASSERT_TRUE(ownStyle);
    EXPECT_STREQ(ownStyle.child("w:name").attribute("w:val").value(), "Source Own");
    // The source wrote w:default="0". The copy must carry no w:default at all, so that the
    // one-default check at the end holds.
    EXPECT_FALSE(ownStyle.attribute("w:default"));

    // basedOn pointed at Base, which the master lacks. The copy's basedOn is followed to whatever
    // new id Base received, and that style must carry the source's name.
    pugi::xml_node base = styleWithId(styles, ownStyle.child("w:basedOn").attribute("w:val").value());
    ASSERT_TRUE(base) << "the style it is based on comes too";
    EXPECT_STREQ(base.child("w:name").attribute("w:val").value(), "Source Base");
    // w:next named Standard, the source's default whose name is "Normal", so it is rewritten to
    // the master's style of that name rather than copied.
    EXPECT_STREQ(ownStyle.child("w:next").attribute("w:val").value(), "Normal");
    const std::string characterStyle = values(imported.body(), "//w:rStyle/@w:val").at(0);
    // The paragraph and character styles link to each other, so both ends of the link must use the
    // new ids: the paragraph style names the id the run now uses, and that character style names
    // the paragraph style's new id.
    EXPECT_EQ(ownStyle.child("w:link").attribute("w:val").value(), characterStyle);
    EXPECT_EQ(styleWithId(styles, characterStyle).child("w:link").attribute("w:val").value(), own);

    EXPECT_STREQ(styleWithId(styles, "MyStyle").child("w:name").attribute("w:val").value(), "Master Own")
        << "the master's style is untouched";
    std::set<std::string> ids;
    // set::insert returns false for an id already present, which flags a duplicate anywhere in the
    // styles part.
    for (const std::string& id : values(styles, "w:style/@w:styleId"))
        EXPECT_TRUE(ids.insert(id).second) << "style id " << id << " twice";
    // Exactly one paragraph style may be the default, and it is the master's own.
    EXPECT_EQ(values(styles, "w:style[@w:default='1']/@w:styleId"), (std::vector<std::string>{"Normal"}));
}

// The source's default paragraph style is "Body Text", which differs from the master's default. An
// unstyled paragraph would pick up the master's default after import, so it must gain an explicit
// pStyle naming the copied style.
TEST(ImportStyles, ParagraphsWithoutStyleKeepTheSourcesDefaultWhenItIsAnotherStyle)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:r><w:t>plain</w:t></w:r></w:p>")
                      .styles("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Body\"><w:name "
                              "w:val=\"Body Text\"/><w:rPr><w:sz w:val=\"30\"/></w:rPr></w:style>")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    // at(0) throws if the paragraph received no pStyle, and gtest reports that as a failure of
    // this test.
    const std::string style = values(imported.body(), "w:p/w:pPr/w:pStyle/@w:val").at(0);
    pugi::xml_document stylesXml = parsePart(*master, "/word/styles.xml");
    EXPECT_STREQ(styleWithId(stylesXml.document_element(), style).child("w:name").attribute("w:val").value(),
                 "Body Text");
}

// The source has no body and sets only a document-wide font size. The mismatch with the master is
// reported rather than merged, and the warning names the source by the name given to open().
TEST(ImportStyles, DifferentDocumentDefaultsAreReported)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .styles("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:rPrDefault>"
                              "</w:docDefaults>")
                      .open("big.docx");
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    // Exactly one warning, so nothing else about this minimal source is reported.
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_EQ(imported.warnings[0].document, "big.docx");
    EXPECT_NE(imported.warnings[0].text.find("default font"), std::string::npos) << imported.warnings[0].text;
}

// The source's list must not merge with any list already in the master. Its num and abstractNum
// ids and its nsid signature change, while its start value, format and level style survive the
// copy.
TEST(ImportLists, ListsGetNewIdsAndSignaturesAndKeepTheirFormat)
{
    auto master = masterBuilder().open();
    auto source = sourceWithStylesAndList().open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    pugi::xml_document numberingXml = parsePart(*roundTrip(*master), "/word/numbering.xml");
    pugi::xml_node numbering = numberingXml.document_element();

    const std::vector<std::string> numIds = values(imported.body(), "w:p/w:pPr/w:numPr/w:numId/@w:val");
    ASSERT_EQ(numIds.size(), 2u);
    // numId 0 means "no list" and is kept literally instead of being remapped like a real list id.
    EXPECT_EQ(numIds[1], "0") << "\"no list\" stays so";
    EXPECT_NE(numIds[0], "1");
    pugi::xml_node num = numbering.find_child_by_attribute("w:num", "w:numId", numIds[0].c_str());
    ASSERT_TRUE(num);
    const std::string abstractId = num.child("w:abstractNumId").attribute("w:val").value();
    // The definition the new num points at is a copy with its own id, not the source's
    // abstractNumId 0.
    EXPECT_NE(abstractId, "0");
    pugi::xml_node definition = numbering.find_child_by_attribute("w:abstractNum", "w:abstractNumId", abstractId.c_str());
    ASSERT_TRUE(definition);
    // A shared nsid could make a reader treat the two definitions as one list, so the copy's
    // signature must differ from the source's 11111111.
    EXPECT_STRNE(definition.child("w:nsid").attribute("w:val").value(), "11111111");
    EXPECT_STREQ(definition.child("w:lvl").child("w:start").attribute("w:val").value(), "3");
    EXPECT_STREQ(definition.child("w:lvl").child("w:numFmt").attribute("w:val").value(), "lowerRoman");
    const std::string levelStyle = definition.child("w:lvl").child("w:pStyle").attribute("w:val").value();
    // The level's pStyle is rewritten the same way as the paragraph's: index 2 is the ListItem
    // paragraph, so both must name the same master id.
    EXPECT_EQ(levelStyle, values(imported.body(), "w:p/w:pPr/w:pStyle/@w:val").at(2));

    // Once the first w:num has been seen, no w:abstractNum may follow it. The flag stays true
    // after the first num, so any later definition fails.
    bool seenNum = false;
    for (pugi::xml_node child : numbering.children()) {
        const std::string name = child.name();
        seenNum = seenNum || name == "w:num";
        EXPECT_FALSE(seenNum && name == "w:abstractNum") << "list definitions precede the lists";
    }
}

// One importer is reused, so any state it keeps between imports must still give each import its
// own list. The sets start with the source's own num id and signature, so a reused value makes
// insert() return false.
TEST(ImportLists, TwoImportsOfOneDocumentNeverShareAList)
{
    auto master = masterBuilder().open();
    FragmentImporter importer(*master);
    std::set<std::string> nums{"1"};
    std::set<std::string> signatures{"11111111"};
    for (int round = 0; round < 2; ++round) {
        auto source = sourceWithStylesAndList().open();
        const word::ImportedBody imported = importer.import(*source);
        // at(0) is the ListItem paragraph's numId; the second numId, 0, is not a list.
        EXPECT_TRUE(nums.insert(values(imported.body(), "w:p/w:pPr/w:numPr/w:numId/@w:val").at(0)).second);
    }
    pugi::xml_document numberingXml = parsePart(*master, "/word/numbering.xml");
    for (const std::string& nsid : values(numberingXml, "//w:abstractNum/w:nsid/@w:val"))
        signatures.insert(nsid);
    // The set reaches three only if the master's numbering adds exactly two distinct signatures
    // besides the source's 11111111, one for each import.
    EXPECT_EQ(signatures.size(), 3u) << "one new signature for each import";
}

// A master built from an empty PackageBuilder has no numbering part. Importing a list must create
// one, relate it to the main part, and register its content type.
TEST(ImportLists, MasterWithoutListsGetsANumberingPart)
{
    auto master = PackageBuilder().open();
    auto source = sourceWithStylesAndList().open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    auto saved = roundTrip(*master);
    const std::string part = saved->relatedPart("/word/document.xml", type::Numbering);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(saved->contentTypes().of(part), ct::Numbering);
    pugi::xml_document numbering = parsePart(*saved, part);
    // The first num in the new part is the one the imported paragraph refers to.
    EXPECT_EQ(values(numbering, "//w:num/@w:numId").at(0), values(imported.body(), "//w:numId/@w:val").at(0));
}

// The numbering part is cut off mid-tag, so it cannot be parsed. The body is still imported, and
// the first warning carries this exact text.
TEST(ImportLists, UnreadableListPartIsReportedAndTheTextStillArrives)
{
    auto master = PackageBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                            "<w:r><w:t>listed</w:t></w:r></w:p>")
                      .related("rIdList", type::Numbering, "/word/numbering.xml", "<w:numbering><w:num w:numId=", ct::Numbering)
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    EXPECT_EQ(values(imported.body(), "//w:t").at(0), "listed");
    ASSERT_FALSE(imported.warnings.empty());
    EXPECT_EQ(imported.warnings[0].text, "The list definitions of the document could not be read; its lists lose their numbers.");
}

// The paragraph is listed only through its style chain, from Heading1 through basedOn Listed to
// numId 1 at ilvl 2. Its style maps to the master's Heading1, which does not carry that list, so
// the importer must put a numPr on the paragraph itself.
TEST(ImportLists, ParagraphsListedThroughAStyleTheMasterAlsoHasKeepTheirOwnList)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:keepNext/></w:pPr></w:p>")
                      .styles("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
                              "<w:basedOn w:val=\"Listed\"/></w:style>"
                              "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:name w:val=\"Listed\"/>"
                              "<w:pPr><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>")
                      .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"2\"/></w:abstractNum>"
                                 "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    pugi::xml_node properties = imported.body().child("w:p").child("w:pPr");
    EXPECT_STREQ(properties.child("w:pStyle").attribute("w:val").value(), "Heading1");
    std::vector<std::string> order;
    for (pugi::xml_node child : properties.children())
        order.push_back(child.name());
    // The numPr is appended after the paragraph's existing properties, so the order is pStyle,
    // keepNext, numPr.
    EXPECT_EQ(order, (std::vector<std::string>{"w:pStyle", "w:keepNext", "w:numPr"}));
    EXPECT_STREQ(properties.child("w:numPr").child("w:ilvl").attribute("w:val").value(), "2");
    const std::string numId = properties.child("w:numPr").child("w:numId").attribute("w:val").value();
    // The direct numPr must name a copied list in the master's numbering, never the source's id 1.
    EXPECT_NE(numId, "1") << "not the master's list";
    pugi::xml_document numbering = parsePart(*master, "/word/numbering.xml");
    EXPECT_TRUE(numbering.document_element().find_child_by_attribute("w:num", "w:numId", numId.c_str()));
}

namespace {

// The major Latin face is fixed to "Major Face", so master and source always agree on the major
// font. Only the minor Latin face varies with the argument; the East Asian and complex-script
// faces are left empty.
std::string themeXml(const std::string& minorLatin)
{
    return "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"t\"><a:themeElements>"
           "<a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Major Face\"/><a:ea typeface=\"\"/>"
           "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\""
        + minorLatin + "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
                       "</a:themeElements></a:theme>";
}

// Wraps the w:font entries in a root that declares the namespaces; an empty argument gives a font
// table with no fonts.
std::string fontTableXml(const std::string& fonts)
{
    return "<w:fonts " + declarations() + ">" + fonts + "</w:fonts>";
}

} // namespace

// The source has three runs. The first names fonts directly, one the master lacks and one it
// describes already. The second uses the minor theme font, which differs between the two themes.
// The third uses the major theme font, which the two themes share.
TEST(ImportFonts, MissingFontsAreDescribedAndOtherThemeFontsNamedDirectly)
{
    PackageBuilder master = masterBuilder();
    master.related("rIdTheme", type::Theme, "/word/theme/theme1.xml", themeXml("Master Minor"), ct::Theme)
        .related("rIdFonts", type::FontTable, "/word/fontTable.xml",
                 fontTableXml("<w:font w:name=\"Shared Face\"><w:family w:val=\"roman\"/></w:font>"), ct::FontTable);
    PackageBuilder source;
    source
        .body("<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Source Face\" w:hAnsi=\"Shared Face\"/></w:rPr></w:r>"
              "<w:r><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\"/></w:rPr></w:r>"
              "<w:r><w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/></w:rPr></w:r></w:p>")
        .related("rIdTheme", type::Theme, "/word/theme/theme1.xml", themeXml("Source Minor"), ct::Theme)
        .related("rIdFonts", type::FontTable, "/word/fontTable.xml",
                 fontTableXml("<w:font w:name=\"Source Face\"><w:family w:val=\"swiss\"/></w:font>"
                              "<w:font w:name=\"Shared Face\"><w:family w:val=\"swiss\"/></w:font>"
                              "<w:font w:name=\"Unused Face\"/>"),
                 ct::FontTable);
    auto masterPackage = master.open();
    auto sourcePackage = source.open();
    const word::ImportedBody imported = FragmentImporter(*masterPackage).import(*sourcePackage);

    pugi::xml_document fonts = parsePart(*masterPackage, "/word/fontTable.xml");
    // Only fonts a run uses are added: Unused Face is not copied, and Shared Face appears once,
    // with Source Face appended after it.
    EXPECT_EQ(values(fonts, "//w:font/@w:name"), (std::vector<std::string>{"Shared Face", "Source Face"}));
    EXPECT_EQ(values(fonts, "//w:font[@w:name='Shared Face']/w:family/@w:val"), (std::vector<std::string>{"roman"}))
        << "the master's description stays";

    // (//w:rFonts)[2] is the second rFonts in document order, the run that used minorHAnsi.
    pugi::xml_node minor = imported.body().select_node("(//w:rFonts)[2]").node();
    EXPECT_STREQ(minor.attribute("w:ascii").value(), "Source Minor");
    EXPECT_STREQ(minor.attribute("w:hAnsi").value(), "Source Minor");
    // After import, a theme reference would resolve against the master's theme (Master Minor). So
    // the source's minor face is written as a named font, and the theme attributes must be gone.
    EXPECT_FALSE(minor.attribute("w:asciiTheme")) << "the master's theme would override the named font";
    pugi::xml_node major = imported.body().select_node("(//w:rFonts)[3]").node();
    // Both themes give "Major Face", so the theme reference is kept and no named font is added.
    EXPECT_STREQ(major.attribute("w:asciiTheme").value(), "majorHAnsi") << "both themes agree on the major font";
    EXPECT_FALSE(major.attribute("w:ascii"));
}

// One importer into one master remembers the master's fonts between imports: a font the first
// import added is not added again, and a later import still adds the one it brings.
TEST(ImportFonts, EachMissingFontIsAddedOnceOverManyImports)
{
    // The master's font table starts with Shared Face only, which every source also names.
    PackageBuilder master = masterBuilder();
    master.related("rIdFonts", type::FontTable, "/word/fontTable.xml",
                   fontTableXml("<w:font w:name=\"Shared Face\"/>"), ct::FontTable);
    auto sourceNaming = [](const std::string& face) {
        PackageBuilder source;
        source.body("<w:p><w:r><w:rPr><w:rFonts w:ascii=\"" + face + "\" w:hAnsi=\"Shared Face\"/></w:rPr></w:r></w:p>")
            .related("rIdFonts", type::FontTable, "/word/fontTable.xml",
                     fontTableXml("<w:font w:name=\"" + face + "\"/><w:font w:name=\"Shared Face\"/>"), ct::FontTable);
        return source;
    };
    auto masterPackage = master.open();
    FragmentImporter importer(*masterPackage);
    // First Face arrives three times and Second Face once, in between. The expected table lists
    // each once, in the order each was first added after Shared Face.
    for (const char* face : {"First Face", "First Face", "Second Face", "First Face"}) {
        auto source = sourceNaming(face).open();
        importer.import(*source);
    }
    pugi::xml_document fonts = parsePart(*masterPackage, "/word/fontTable.xml");
    EXPECT_EQ(values(fonts, "//w:font/@w:name"), (std::vector<std::string>{"Shared Face", "First Face", "Second Face"}));
}

// Outline numbering: a list level names the heading style it numbers. When the master's style of
// that name stands for the source's, the copied definition gives the style up, so no two list
// definitions claim one paragraph style; the paragraph names the copied list itself.
TEST(ImportLists, ALevelGivesUpAStyleThatTheMastersStyleStandsFor)
{
    // The source's berschrift1 style is named "heading 1", so it maps to the master's style of
    // that name. The level's pStyle still names the source style.
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:pPr><w:pStyle w:val=\"berschrift1\"/></w:pPr><w:r><w:t>1. Title</w:t></w:r></w:p>")
                      .styles("<w:style w:type=\"paragraph\" w:styleId=\"berschrift1\"><w:name w:val=\"heading 1\"/>"
                              "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>")
                      .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"0F0E0D0C\"/><w:lvl w:ilvl=\"0\">"
                                 "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:pStyle w:val=\"berschrift1\"/>"
                                 "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                                 "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);

    pugi::xml_document numbering = parsePart(*roundTrip(*master), "/word/numbering.xml");
    // The empty expectation covers every level in the master's numbering after import, the
    // master's own definitions included.
    EXPECT_EQ(values(numbering.document_element(), "//w:lvl/w:pStyle/@w:val"), std::vector<std::string>{});
    const std::vector<std::string> lists = values(imported.body(), "w:p/w:pPr/w:numPr/w:numId/@w:val");
    ASSERT_EQ(lists.size(), 1u);
    // The list came through the style, which the master's Heading1 replaces, so the paragraph must
    // name a copied list directly.
    EXPECT_NE(lists[0], "1") << "the paragraph keeps a list of its own, not the master's list 1";
}

// Documents made from one template carry byte-identical style sheets, themes, font tables and
// list parts, and imports share what they parse of them. Each import must still find all of it:
// an import that changed what it read (emptying a source, say) would leave the next document of
// the template without its styles, fonts or lists.
TEST(ImportSharedParts, EveryDocumentOfOneTemplateBringsItsStylesListsAndFonts)
{
    // The master's font table starts empty, so the only font any import can add is Source Face.
    PackageBuilder master = masterBuilder();
    master.related("rIdTheme", type::Theme, "/word/theme/theme1.xml", themeXml("Master Minor"), ct::Theme)
        .related("rIdFonts", type::FontTable, "/word/fontTable.xml", fontTableXml(""), ct::FontTable);
    PackageBuilder source = sourceWithStylesAndList();
    source.body("<w:p><w:pPr><w:pStyle w:val=\"MyStyle\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>"
                "</w:numPr></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Source Face\" w:hAnsiTheme=\"minorHAnsi\"/></w:rPr>"
                "<w:t>item</w:t></w:r></w:p>")
        .related("rIdTheme", type::Theme, "/word/theme/theme1.xml", themeXml("Source Minor"), ct::Theme)
        .related("rIdFonts", type::FontTable, "/word/fontTable.xml",
                 fontTableXml("<w:font w:name=\"Source Face\"><w:family w:val=\"swiss\"/></w:font>"), ct::FontTable);
    // The source is zipped once, and every document below is opened from these same bytes. Their
    // parts are therefore byte-identical, which is what allows imports to share parsed parts.
    const std::string template_ = source.zip();

    struct Case {
        const char* name;
        bool oneMaster; // all documents into one master, else each into a master of its own
    };
    // The first case gives each document a fresh master, while the second sends all three into
    // `shared`. A fresh `shared` is opened for each case, so the cases do not affect each other.
    for (const Case& test : {Case{"each into its own master", false}, Case{"all into one master", true}}) {
        SCOPED_TRACE(test.name);
        auto shared = master.open();
        std::vector<word::Warning> firstWarnings;
        for (int document = 0; document < 3; ++document) {
            SCOPED_TRACE("document " + std::to_string(document + 1));
            // destination stays null in the one-master case, and the conditional below then
            // dereferences only `shared`.
            auto destination = test.oneMaster ? nullptr : master.open();
            word::Package& into = test.oneMaster ? *shared : *destination;
            auto sourcePackage = word::Package::openBytes(template_, "template.docx");
            // Each import goes into a new w:body element appended under the target master's body,
            // used as the container importInto fills.
            pugi::xml_node scratch = into.xml(into.mainDocumentPart()).document_element().child("w:body");
            FragmentImporter::Options options;
            // This option allows the importer to empty the source. If it emptied parts shared
            // across imports, a later document would find no styles, lists or fonts, which is what
            // this test is built to detect.
            options.emptySource = true;
            const word::ImportedBody imported = FragmentImporter(into).importInto(scratch.append_child("w:body"),
                                                                                  *sourcePackage, {}, options);
            // The first document's warnings become the reference; documents two and three are
            // identical, so any difference means earlier imports changed what later ones saw.
            if (document == 0)
                firstWarnings = imported.warnings;
            else
                EXPECT_EQ(imported.warnings, firstWarnings) << "the same document warned otherwise";

            const pugi::xml_node paragraph = imported.body().child("w:p");
            const std::string style = paragraph.child("w:pPr").child("w:pStyle").attribute("w:val").value();
            pugi::xml_document styles = parsePart(into, "/word/styles.xml");
            EXPECT_STREQ(styleWithId(styles.document_element(), style).child("w:name").attribute("w:val").value(),
                         "Source Own");
            const std::string list = paragraph.child("w:pPr").child("w:numPr").child("w:numId").attribute("w:val").value();
            // A numId of 0 would mean the list was dropped for want of a definition.
            EXPECT_NE(list, "0") << "the list lost its definition";
            pugi::xml_document numbering = parsePart(into, "/word/numbering.xml");
            EXPECT_TRUE(numbering.document_element().find_child_by_attribute("w:num", "w:numId", list.c_str()));
            const pugi::xml_node fonts = paragraph.child("w:r").child("w:rPr").child("w:rFonts");
            // The run's hAnsiTheme minorHAnsi resolves through the source's theme to Source Minor,
            // and this must hold for each of the three documents.
            EXPECT_STREQ(fonts.attribute("w:hAnsi").value(), "Source Minor") << "the source's theme font";
            pugi::xml_document table = parsePart(into, "/word/fontTable.xml");
            // Even with three imports into one master, Source Face appears once, because the table
            // started empty.
            EXPECT_EQ(values(table, "//w:font/@w:name"), std::vector<std::string>{"Source Face"});
        }
    }
}

// A list style as word processors write it: one definition holds the levels and names the style
// (styleLink), the style puts its paragraphs in a list of that definition, and the list that
// paragraphs use has a definition that only points at the style (numStyleLink). Copying the
// pointing definition brings in the style, whose list brings in the other definition.
TEST(ImportLists, AListStyleArrivesWithBothDefinitionsPointingAtItsNewId)
{
    // In the source, num 1 uses definition 1, which only points at the style Outline. The style's
    // own numPr uses num 2, whose definition 0 carries the levels and the styleLink.
    PackageBuilder source;
    source.body("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                "<w:r><w:t>outlined</w:t></w:r></w:p>")
        .styles("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                "<w:style w:type=\"numbering\" w:styleId=\"Outline\"><w:name w:val=\"Source Outline\"/>"
                "<w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>")
        .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"22222222\"/><w:styleLink w:val=\"Outline\"/>"
                   "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
                   "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/></w:lvl></w:abstractNum>"
                   "<w:abstractNum w:abstractNumId=\"1\"><w:nsid w:val=\"33333333\"/><w:numStyleLink w:val=\"Outline\"/>"
                   "</w:abstractNum>"
                   "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
                   "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num>");
    auto master = masterBuilder().open();
    auto sourcePackage = source.open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*sourcePackage);
    auto saved = roundTrip(*master);
    pugi::xml_document numberingXml = parsePart(*saved, "/word/numbering.xml");
    pugi::xml_document stylesXml = parsePart(*saved, "/word/styles.xml");
    const pugi::xml_node numbering = numberingXml.document_element();

    // Follows a num id to its abstractNum through w:abstractNumId. When either lookup fails it
    // yields a null node, which the ASSERT_TRUE after each call catches.
    auto definitionOf = [&](const std::string& numId) {
        const pugi::xml_node num = numbering.find_child_by_attribute("w:num", "w:numId", numId.c_str());
        return numbering.find_child_by_attribute("w:abstractNum", "w:abstractNumId",
                                                 num.child("w:abstractNumId").attribute("w:val").value());
    };
    const std::string usedNum = values(imported.body(), "w:p/w:pPr/w:numPr/w:numId/@w:val").at(0);
    // The paragraph's list leads to the pointing definition, whose numStyleLink must name the list
    // style's id in the master.
    const pugi::xml_node pointing = definitionOf(usedNum);
    ASSERT_TRUE(pointing);
    const std::string style = pointing.child("w:numStyleLink").attribute("w:val").value();
    const pugi::xml_node listStyle = styleWithId(stylesXml.document_element(), style);
    // The list style is copied even though no paragraph names it directly; it is reached through
    // the definition's numStyleLink.
    ASSERT_TRUE(listStyle) << "the list style came along, under the id the definition names";
    EXPECT_STREQ(listStyle.child("w:name").attribute("w:val").value(), "Source Outline");

    const std::string styleNum = listStyle.child("w:pPr").child("w:numPr").child("w:numId").attribute("w:val").value();
    // The style's own numPr is remapped to the copy of num 2, which must be a different list from
    // the one the paragraph uses.
    EXPECT_NE(styleNum, usedNum);
    const pugi::xml_node levels = definitionOf(styleNum);
    ASSERT_TRUE(levels);
    EXPECT_NE(levels, pointing);
    // Both definitions must name the same new style id, the pointing one through numStyleLink and
    // the level one through styleLink. The level definition must also keep both levels in their
    // original order.
    EXPECT_EQ(std::string(levels.child("w:styleLink").attribute("w:val").value()), style);
    EXPECT_EQ(values(levels, "w:lvl/w:numFmt/@w:val"), (std::vector<std::string>{"decimal", "lowerLetter"}));
}
