// The importer on body content: order, sections, identifiers nobody else owns, unknown markup,
// repeated imports into one destination, and unreadable sources.

#include "import_PackageBuilder.h"

#include "word/import/FragmentImporter.h"
#include "word/WordError.h"

#include <gtest/gtest.h>

#include <set>

using namespace importtest;
using word::FragmentImporter;

namespace {

const char* const kTextBox
    = "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:docPr id=\"1\" "
      "name=\"Text Box 1\"/><a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
      "wordprocessingShape\"><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>Inside the box</w:t></w:r></w:p>"
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
      "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Inside the box</w:t></w:r></w:p>"
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";

} // namespace

TEST(ImportContent, CopiesBlocksInOrderAndKeepsTheFinalSectionApart)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:r><w:t>one</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t>"
                            "</w:r></w:p></w:tc></w:tr></w:tbl>"
                            "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                            "</w:sectPr></w:pPr></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>"
                            "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);

    std::vector<std::string> kinds;
    for (pugi::xml_node block : imported.body().children())
        kinds.push_back(block.name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"w:p", "w:tbl", "w:p", "w:p"}));
    EXPECT_EQ(values(imported.body(), "//w:t"), (std::vector<std::string>{"one", "cell", "two"}));
    EXPECT_EQ(values(imported.body(), "w:p/w:pPr/w:sectPr/w:pgSz/@w:orient"), (std::vector<std::string>{"landscape"}));
    ASSERT_TRUE(imported.sectionProperties());
    EXPECT_STREQ(imported.sectionProperties().child("w:pgSz").attribute("w:orient").value(), "landscape");
    EXPECT_TRUE(imported.warnings.empty());
}

TEST(ImportContent, LeavesTheSourcePackageAsItWas)
{
    auto master = masterBuilder().open();
    const PackageBuilder sourceBuilder = masterBuilder();
    auto source = sourceBuilder.open();
    FragmentImporter(*master).import(*source);
    auto pristine = sourceBuilder.open();
    EXPECT_EQ(source->partNames(), pristine->partNames());
    for (const std::string& part : pristine->partNames()) {
        if (part.find("/_rels/") == std::string::npos)
            EXPECT_EQ(source->bytes(part), pristine->bytes(part)) << part;
        else
            EXPECT_EQ(parsePart(*source, part).document_element().select_nodes("*").size(),
                      parsePart(*pristine, part).document_element().select_nodes("*").size()) << part;
    }
}

TEST(ImportContent, TextBoxesKeepTheirContentAndGetFreshDrawingIds)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder().body(kTextBox).open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);

    EXPECT_EQ(values(imported.body(), "//w:txbxContent//w:t"),
              (std::vector<std::string>{"Inside the box", "Inside the box"}));
    const std::vector<std::string> ids = values(imported.body(), "//wp:docPr/@id");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_NE(ids[0], "1") << "the master already uses drawing id 1";
}

TEST(ImportContent, DrawingIdsStayUniqueOverManyImports)
{
    auto master = masterBuilder().open();
    FragmentImporter importer(*master);
    std::set<std::string> seen{"1"};
    for (int round = 0; round < 3; ++round) {
        auto source = PackageBuilder()
                          .body("<w:p>" + inlinePicture(1, "rId9") + inlinePicture(2, "rId9") + "</w:p>")
                          .image("rId9", "/word/media/image1.png", "picture")
                          .open();
        const word::ImportedBody imported = importer.import(*source);
        for (const std::string& id : values(imported.body(), "//wp:docPr/@id | //pic:cNvPr/@id"))
            EXPECT_TRUE(seen.insert(id).second) << "drawing id " << id << " given twice";
    }
}

// A text box as older Word versions write it: a VML shape type, then a shape of that type.
const std::string kVmlTextBox =
    "<w:p><w:r><w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\"/>"
    "<v:shape id=\"Text Box 2\" o:spid=\"_x0000_s1026\" type=\"#_x0000_t202\"><v:textbox><w:txbxContent><w:p><w:r>"
    "<w:t>Old box</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";

// The same document inserted three times: every VML id stays unique in the destination, and each
// shape still names its own import's shape type.
TEST(ImportContent, VmlShapeIdsStayUniqueOverImportsAndShapesKeepTheirType)
{
    auto master = masterBuilder().body(kVmlTextBox).open();
    FragmentImporter importer(*master);
    std::set<std::string> ids{"_x0000_t202", "Text Box 2"};
    std::set<std::string> spids{"_x0000_s1026"};
    for (int round = 0; round < 3; ++round) {
        auto source = PackageBuilder().body(kVmlTextBox).open();
        const word::ImportedBody imported = importer.import(*source);
        const std::vector<std::string> types = values(imported.body(), "//v:shapetype/@id");
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(values(imported.body(), "//v:shape/@type"), std::vector<std::string>{"#" + types[0]});
        for (const std::string& id : values(imported.body(), "//v:shapetype/@id | //v:shape/@id"))
            EXPECT_TRUE(ids.insert(id).second) << "VML id " << id << " given twice";
        for (const std::string& spid : values(imported.body(), "//v:shape/@o:spid")) {
            EXPECT_TRUE(spids.insert(spid).second) << "o:spid " << spid << " given twice";
            EXPECT_EQ(spid.rfind("_x0000_s", 0), 0u) << spid << " keeps the form Word reads";
        }
    }
}

TEST(ImportContent, CarriesUnknownMarkupAndDeclaresItsNamespaces)
{
    PackageBuilder masterPlain;
    masterPlain.part("/word/document.xml",
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:body><w:p/></w:body></w:document>",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    const PackageBuilder source = PackageBuilder().body(
        "<w:p w14:paraId=\"1A2B3C4D\"><w:customXml w:element=\"client\"><w:r><w:t>kept</w:t>"
        "</w:r></w:customXml><w:r><w14:glow w14:rad=\"1\"/></w:r></w:p>");
    const auto [master, imported, saved] = importAndSplice(masterPlain, source);
    pugi::xml_document document = parsePart(*saved, "/word/document.xml");
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.attribute("xmlns:w14").value(), "http://schemas.microsoft.com/office/word/2010/wordml");
    EXPECT_NE(std::string(root.attribute("mc:Ignorable").value()).find("w14"), std::string::npos);
    EXPECT_STREQ(root.attribute("xmlns:mc").value(), "http://schemas.openxmlformats.org/markup-compatibility/2006");
    EXPECT_EQ(values(root, "//w:customXml/w:r/w:t"), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(values(root, "//w14:glow/@w14:rad"), (std::vector<std::string>{"1"}));
}

TEST(ImportContent, ParagraphIdsThatClashAreReplaced)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder().body("<w:p w14:paraId=\"10000001\"/><w:p w14:paraId=\"2ABCDEF0\"/>").open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    const std::vector<std::string> ids = values(imported.body(), "w:p/@w14:paraId");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], "10000001");
    EXPECT_EQ(ids[1], "2ABCDEF0");
}

struct BadSource {
    const char* name;
    std::string documentPart;
    const char* reason;
};

void PrintTo(const BadSource& row, std::ostream* out)
{
    *out << row.name;
}

class ImportBadSource : public testing::TestWithParam<BadSource> {};

TEST_P(ImportBadSource, FailsWithAPasteErrorNamingTheDocument)
{
    auto master = masterBuilder().open();
    // The package layer checks a document when it opens it; a part changed afterwards reaches
    // the importer unchecked.
    auto source = PackageBuilder().open("broken.docx");
    source->setBytes("/word/document.xml", GetParam().documentPart,
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    try {
        FragmentImporter(*master).import(*source);
        FAIL() << "no error";
    } catch (const word::WordError& error) {
        EXPECT_EQ(error.operation(), "paste");
        EXPECT_EQ(error.stage(), word::WordError::Stage::Paste);
        EXPECT_EQ(error.item(), "broken.docx");
        EXPECT_NE(error.reason().find(GetParam().reason), std::string::npos) << error.reason();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ImportBadSource,
    testing::Values(BadSource{"MalformedXml", "<w:document><w:body><w:p></w:body>", "not well-formed"},
                    BadSource{"NoBody",
                              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
                              "no body"}),
    [](const testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });
