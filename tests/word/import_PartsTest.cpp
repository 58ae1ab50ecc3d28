// The importer on content that lives in other parts: pictures, hyperlinks, charts with their
// workbooks and styles, diagrams, headers of section breaks. Each fixture is imported into a
// master that already has a part named like the source's.

#include "WordTestSupport.h"
#include "import_PackageBuilder.h"

#include "word/import/FragmentImporter.h"
#include "word/WordError.h"

#include <gtest/gtest.h>

#include <utility>

using namespace importtest;
using word::FragmentImporter;

namespace {

const std::string kMain = "/word/document.xml";

struct Imported {
    std::unique_ptr<word::Package> master;
    std::vector<word::Warning> warnings;
    pugi::xml_document document;
    pugi::xml_node body() const { return document.document_element().child("w:body"); }
};

// Imports `source` into the standard master, splices it in with its final section, saves and
// reads the master back.
Imported importIntoMaster(const PackageBuilder& source)
{
    SplicedImport spliced = importAndSplice(masterBuilder(), source, FinalSection::Appended);
    Imported result;
    result.master = std::move(spliced.saved);
    result.warnings = spliced.imported.warnings;
    result.document = parsePart(*result.master, kMain);
    return result;
}

} // namespace

TEST(ImportParts, PictureIsCopiedUnderAFreshNameAndRelationship)
{
    const Imported result = importIntoMaster(PackageBuilder()
                                                 .body("<w:p>" + inlinePicture(1, "rId7") + "</w:p>")
                                                 .image("rId7", "/word/media/image1.png", "source-image"));
    const std::vector<std::string> embeds = values(result.body(), "//a:blip/@r:embed");
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_NE(embeds[0], embeds[1]);
    const std::string copied = targetOf(*result.master, kMain, embeds[1]);
    EXPECT_NE(copied, "/word/media/image1.png");
    EXPECT_EQ(result.master->bytes(copied), "source-image");
    EXPECT_EQ(result.master->bytes("/word/media/image1.png"), "master-image");
    EXPECT_EQ(result.master->contentTypes().of(copied), "image/png");
    EXPECT_TRUE(danglingReferences(*result.master).empty());
}

// A batch that saves once leaves pictures in the documents' files until the save; a document
// changed in between makes the save fail and leaves the output as it was.
TEST(ImportParts, PictureLeftInItsFileIsCopiedFromThereOnSaveWhileTheFileIsUnchanged)
{
    const wordtest::ScratchFolder folder;
    const std::string sourcePath = folder.file("source.docx");
    const std::string outputPath = folder.file("output.docx");
    wordtest::writeFile(sourcePath, PackageBuilder()
                                        .body("<w:p>" + inlinePicture(1, "rId7") + "</w:p>")
                                        .image("rId7", "/word/media/image1.png", "picture-in-the-file")
                                        .zip());

    auto master = masterBuilder().open();
    {
        auto source = word::Package::openFile(sourcePath);
        FragmentImporter::Options options;
        options.partsStayInFiles = true;
        const word::ImportedBody imported = FragmentImporter(*master).importInto(pugi::xml_node(), *source, "", options);
        const std::string copied = targetOf(*master, kMain, values(imported.body(), "//a:blip/@r:embed").at(0));
        EXPECT_EQ(copied, "/word/media/image2.png");
        EXPECT_EQ(master->bytes(copied), "picture-in-the-file");
    }
    master->saveFile(outputPath);
    auto saved = word::Package::openFile(outputPath);
    EXPECT_EQ(saved->bytes("/word/media/image2.png"), "picture-in-the-file");

    // Another program rewrites the document before the next save.
    wordtest::writeFile(sourcePath,
                        PackageBuilder().body("<w:p/>").image("rId7", "/word/media/image1.png", "other").zip());
    try {
        master->saveFile(outputPath);
        FAIL() << "saved although the document changed";
    } catch (const word::WordError& e) {
        EXPECT_EQ(e.item(), sourcePath);
        EXPECT_NE(e.reason().find("changed or went away"), std::string::npos) << e.what();
    }
    EXPECT_EQ(word::Package::openFile(outputPath)->bytes("/word/media/image2.png"), "picture-in-the-file");
}

TEST(ImportParts, OnePartReferencedTwiceIsCopiedOnce)
{
    auto master = masterBuilder().open();
    const std::size_t partsBefore = master->partNames().size();
    auto source = PackageBuilder()
                      .body("<w:p>" + inlinePicture(1, "rId7") + inlinePicture(2, "rId7") + "</w:p>")
                      .image("rId7", "/word/media/image1.png", "source-image")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    EXPECT_EQ(master->partNames().size(), partsBefore + 1);
    const std::vector<std::string> embeds = values(imported.body(), "//a:blip/@r:embed");
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_EQ(embeds[0], embeds[1]);
}

TEST(ImportParts, ExternalTargetsStayExternal)
{
    PackageBuilder source;
    source.body("<w:p><w:hyperlink r:id=\"rId3\"><w:r><w:t>site</w:t></w:r></w:hyperlink>"
                "<w:r><w:drawing><wp:inline><wp:docPr id=\"4\" name=\"linked\"/><a:graphic><a:graphicData>"
                "<pic:pic><pic:blipFill><a:blip r:link=\"rId4\"/></pic:blipFill></pic:pic></a:graphicData>"
                "</a:graphic></wp:inline></w:drawing></w:r></w:p>")
        .relationship(kMain, "rId3", type::Hyperlink, "https://example.org/page", true)
        .relationship(kMain, "rId4", type::Image, "file:///pictures/linked.png", true);
    const Imported result = importIntoMaster(source);

    const std::string link = values(result.body(), "//w:hyperlink/@r:id").at(0);
    const word::Relationship* hyperlink = result.master->relationships(kMain).byId(link);
    ASSERT_NE(hyperlink, nullptr);
    EXPECT_TRUE(hyperlink->external);
    EXPECT_EQ(hyperlink->target, "https://example.org/page");
    const word::Relationship* picture
        = result.master->relationships(kMain).byId(values(result.body(), "//a:blip/@r:link").at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->external);
    EXPECT_EQ(picture->target, "file:///pictures/linked.png");
}

TEST(ImportParts, ReferenceToAMissingPartIsReportedAndRemoved)
{
    PackageBuilder source;
    source.body("<w:p>" + inlinePicture(1, "rId7") + inlinePicture(2, "rId8") + "</w:p>")
        .relationship(kMain, "rId7", type::Image, "media/gone.png");
    const Imported result = importIntoMaster(source);

    EXPECT_EQ(values(result.body(), "//a:blip/@r:embed").size(), 1u) << "only the master's own picture";
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_NE(result.warnings[0].text.find("gone.png"), std::string::npos) << result.warnings[0].text;
    EXPECT_NE(result.warnings[1].text.find("rId8"), std::string::npos) << result.warnings[1].text;
    EXPECT_TRUE(danglingReferences(*result.master).empty());
}

TEST(ImportParts, ChartComesWithItsWorkbookAndStyleParts)
{
    PackageBuilder source;
    source
        .body("<w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"1\" name=\"Chart 1\"/><a:graphic><a:graphicData "
              "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId5\"/>"
              "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>")
        .related("rId5", type::Chart, "/word/charts/chart1.xml",
                 "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:chart/>"
                 "<c:externalData r:id=\"rId1\"/></c:chartSpace>",
                 ct::Chart)
        .part("/word/embeddings/Workbook1.xlsx", "workbook-bytes", ct::Xlsx)
        .part("/word/charts/style1.xml", "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\"/>",
              ct::ChartStyle)
        .relationship("/word/charts/chart1.xml", "rId2", type::ChartStyle, "style1.xml")
        .relationship("/word/charts/chart1.xml", "rId1", type::Package, "../embeddings/Workbook1.xlsx");
    PackageBuilder master = masterBuilder();
    master.part("/word/charts/chart1.xml", "<c:chartSpace xmlns:c=\"c\"/>", ct::Chart);
    const auto [masterPackage, imported, saved] = importAndSplice(master, source);

    const std::string chart = targetOf(*saved, kMain, values(imported.body(), "//c:chart/@r:id").at(0));
    EXPECT_NE(chart, "/word/charts/chart1.xml");
    pugi::xml_document chartXml = parsePart(*saved, chart);
    const std::string workbook = targetOf(*saved, chart, values(chartXml, "//c:externalData/@r:id").at(0));
    EXPECT_EQ(saved->bytes(workbook), "workbook-bytes");
    EXPECT_EQ(saved->contentTypes().of(workbook), ct::Xlsx);
    ASSERT_EQ(saved->relationships(chart).ofType(type::ChartStyle).size(), 1u) << "implicit relationships come too";
    const std::string style = word::Package::resolveTarget(chart, saved->relationships(chart).ofType(type::ChartStyle)[0]->target);
    EXPECT_EQ(saved->contentTypes().of(style), ct::ChartStyle);
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

TEST(ImportParts, DiagramDataNamesItsDrawingThroughTheMainPart)
{
    const char* diagramTypes[] = {"diagramData", "diagramLayout", "diagramQuickStyle", "diagramColors"};
    const char* ids[] = {"rId11", "rId12", "rId13", "rId14"};
    const char* files[] = {"data1.xml", "layout1.xml", "quickStyle1.xml", "colors1.xml"};
    PackageBuilder source;
    source.body("<w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"1\" name=\"Diagram 1\"/><a:graphic><a:graphicData>"
                "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"rId11\" "
                "r:lo=\"rId12\" r:qs=\"rId13\" r:cs=\"rId14\"/></a:graphicData></a:graphic></wp:inline></w:drawing>"
                "</w:r></w:p>");
    for (int index = 0; index < 4; ++index) {
        const std::string content = index == 0
            ? "<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"><dgm:extLst>"
              "<dsp:dataModelExt xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
              "relId=\"rId15\" minVer=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"/></dgm:extLst>"
              "</dgm:dataModel>"
            : "<dgm:x xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"/>";
        source.related(ids[index], std::string("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + diagramTypes[index],
                       std::string("/word/diagrams/") + files[index], content,
                       std::string("application/vnd.openxmlformats-officedocument.drawingml.") + diagramTypes[index] + "+xml");
    }
    source.related("rId15", "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
                   "/word/diagrams/drawing1.xml", "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\"/>",
                   "application/vnd.ms-office.drawingml.diagramDrawing+xml");
    const Imported result = importIntoMaster(source);

    const std::string data = targetOf(*result.master, kMain, values(result.body(), "//dgm:relIds/@r:dm").at(0));
    ASSERT_FALSE(data.empty());
    pugi::xml_document dataXml = parsePart(*result.master, data);
    const std::string drawingId = values(dataXml, "//dsp:dataModelExt/@relId").at(0);
    const word::Relationship* drawing = result.master->relationships(kMain).byId(drawingId);
    ASSERT_NE(drawing, nullptr) << "the drawing is named from the main part's relationships";
    EXPECT_EQ(drawing->type, "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing");
    EXPECT_TRUE(result.master->hasPart(word::Package::resolveTarget(kMain, drawing->target)));
    for (const char* attribute : {"//dgm:relIds/@r:lo", "//dgm:relIds/@r:qs", "//dgm:relIds/@r:cs"})
        EXPECT_FALSE(targetOf(*result.master, kMain, values(result.body(), attribute).at(0)).empty()) << attribute;
}

TEST(ImportParts, SectionBreakKeepsItsHeaderWithTheHeadersOwnPicture)
{
    PackageBuilder source;
    source.body("<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId20\"/>"
                "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr></w:pPr></w:p>"
                "<w:p><w:r><w:t>after</w:t></w:r></w:p>"
                "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId20\"/></w:sectPr>")
        .related("rId20", type::Header, "/word/header1.xml",
                 "<w:hdr " + declarations() + "><w:p><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/>"
                     + inlinePicture(1, "rId1") + "<w:bookmarkEnd w:id=\"0\"/></w:p></w:hdr>",
                 ct::Header)
        .part("/word/media/logo.png", "logo", ct::Png)
        .relationship("/word/header1.xml", "rId1", type::Image, "media/logo.png");
    PackageBuilder master = masterBuilder();
    master.part("/word/header1.xml", "<w:hdr xmlns:w=\"" + std::string(kWordNs) + "\"/>", ct::Header);
    const auto [masterPackage, imported, saved] = importAndSplice(master, source);

    const std::string inBreak = values(imported.body(), "//w:sectPr/w:headerReference/@r:id").at(0);
    const std::string header = targetOf(*saved, kMain, inBreak);
    EXPECT_NE(header, "/word/header1.xml");
    EXPECT_EQ(saved->contentTypes().of(header), ct::Header);
    pugi::xml_document headerXml = parsePart(*saved, header);
    EXPECT_EQ(saved->bytes(targetOf(*saved, header, values(headerXml, "//a:blip/@r:embed").at(0))), "logo");
    EXPECT_NE(values(headerXml, "//wp:docPr/@id").at(0), "1") << "drawing ids are unique across parts";
    EXPECT_EQ(values(headerXml, "//w:bookmarkStart/@w:name").at(0), "Target_1");
    EXPECT_EQ(values(imported.sectionProperties(), "w:headerReference/@r:id").at(0), inBreak)
        << "the final section names the same copied header";
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

namespace {

const char* const kCustomXml = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
const char* const kCustomXmlProps = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps";
const char* const kBoundItem = "{6C3C8BC8-F283-45AE-878A-BAB7291924A1}";

// A custom XML data store item (/customXml/itemN.xml with its properties part) related from the
// main part under `id`.
void addDataStoreItem(PackageBuilder& package, int number, const std::string& itemId, const std::string& data)
{
    const std::string item = "/customXml/item" + std::to_string(number) + ".xml";
    const std::string properties = "/customXml/itemProps" + std::to_string(number) + ".xml";
    package.part(item, data, "application/xml")
        .part(properties,
              "<ds:datastoreItem ds:itemID=\"" + itemId
                  + "\" xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\"/>",
              "application/vnd.openxmlformats-officedocument.customXmlProperties+xml")
        .relationship(item, "rId1", kCustomXmlProps, "itemProps" + std::to_string(number) + ".xml")
        .relationship(kMain, "rIdItem" + std::to_string(number), kCustomXml, "../customXml/item" + std::to_string(number) + ".xml");
}

struct DataStoreCase {
    const char* name;
    bool masterHasTheItem;
    bool sourceHasTheItem;
    int partsAdded; // the item, its properties and the item's relationships
    bool warned;
};

void PrintTo(const DataStoreCase& row, std::ostream* out)
{
    *out << row.name;
}

class ImportDataStore : public testing::TestWithParam<DataStoreCase> {};

} // namespace

TEST_P(ImportDataStore, BoundContentControlsBringTheirDataWhenTheMasterLacksIt)
{
    const DataStoreCase& row = GetParam();
    PackageBuilder master = masterBuilder();
    addDataStoreItem(master, 1, row.masterHasTheItem ? kBoundItem : "{00000000-0000-0000-0000-000000000001}",
                     "<master/>");
    PackageBuilder source;
    source.body(std::string("<w:sdt><w:sdtPr><w:dataBinding w:xpath=\"/data/title\" w:storeItemID=\"") + kBoundItem
                + "\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>Bound title</w:t></w:r></w:p></w:sdtContent></w:sdt>");
    if (row.sourceHasTheItem)
        addDataStoreItem(source, 1, kBoundItem, "<data><title>Bound title</title></data>");
    auto masterPackage = master.open();
    auto sourcePackage = source.open();
    const std::size_t partsBefore = masterPackage->partNames().size();
    const word::ImportedBody imported = FragmentImporter(*masterPackage).import(*sourcePackage);
    auto saved = roundTrip(*masterPackage);

    EXPECT_EQ(saved->partNames().size(), partsBefore + row.partsAdded);
    EXPECT_EQ(imported.warnings.size(), row.warned ? 1u : 0u);
    if (row.partsAdded) {
        const auto items = saved->relationships(kMain).ofType(kCustomXml);
        ASSERT_EQ(items.size(), 2u);
        const std::string copy = word::Package::resolveTarget(kMain, items[1]->target);
        EXPECT_EQ(saved->bytes(copy), "<data><title>Bound title</title></data>");
        pugi::xml_document properties = parsePart(*saved, saved->relatedPart(copy, kCustomXmlProps));
        EXPECT_STREQ(properties.document_element().attribute("ds:itemID").value(), kBoundItem);
    }
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Items, ImportDataStore,
    testing::Values(DataStoreCase{"CopiedWhenTheMasterLacksIt", false, true, 3, false},
                    DataStoreCase{"NotDuplicatedWhenTheMasterHasIt", true, true, 0, false},
                    DataStoreCase{"ReportedWhenTheSourceLacksIt", false, false, 0, true}),
    [](const testing::TestParamInfo<DataStoreCase>& info) { return std::string(info.param.name); });

TEST(ImportParts, HeaderThatIsNotWellFormedIsLeftOutWithAWarning)
{
    PackageBuilder source;
    source.body("<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId20\"/>"
                "<w:footerReference w:type=\"default\" r:id=\"rId21\"/></w:sectPr></w:pPr></w:p>")
        .related("rId20", type::Header, "/word/header1.xml", "<w:hdr " + declarations() + "><w:p>", ct::Header)
        .related("rId21", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer",
                 "/word/footer1.xml", "<w:ftr " + declarations() + "><w:p/></w:ftr>",
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    auto master = masterBuilder().open();
    const std::size_t partsBefore = master->partNames().size();
    auto sourcePackage = source.open("broken-header.docx");
    const word::ImportedBody imported = FragmentImporter(*master).import(*sourcePackage);

    EXPECT_TRUE(values(imported.body(), "//w:headerReference").empty());
    EXPECT_EQ(values(imported.body(), "//w:footerReference").size(), 1u) << "the sound footer stays";
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_NE(imported.warnings[0].text.find("header1.xml"), std::string::npos) << imported.warnings[0].text;
    EXPECT_EQ(master->partNames().size(), partsBefore + 1) << "only the footer is copied";
    spliceAtEnd(*master, imported);
    EXPECT_TRUE(danglingReferences(*roundTrip(*master)).empty());
}
