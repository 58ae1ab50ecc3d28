// The importer on faults it once had: fields in a copied header that name a renamed bookmark,
// a run holding only a space in notes, comments and headers, a master whose relationship names a
// part it lacks, nested references to notes the source lacks, namespaces declared elsewhere than
// on the root or rebound by the master, and parts without a content type.

#include "import_PackageBuilder.h"

#include "word/import/FragmentImporter.h"
#include "word/import/Namespaces.h"
#include "word/package/WellFormedXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace importtest;

namespace {

const std::string kMain = "/word/document.xml";

std::string joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

// A source whose final section shows the header `headerContent`.
PackageBuilder sourceWithHeader(const std::string& bodyContent, const std::string& headerContent)
{
    PackageBuilder source;
    source.body(bodyContent + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId20\"/></w:sectPr>")
        .related("rId20", type::Header, "/word/header1.xml", "<w:hdr " + declarations() + ">" + headerContent + "</w:hdr>",
                 ct::Header);
    return source;
}

} // namespace

// The master already has a bookmark "Target", so the source's is renamed Target_1; the header's
// fields are rewritten only once the whole body is known.
TEST(ImportHeaders, FieldsInACopiedHeaderFollowRenamedBookmarks)
{
    const PackageBuilder source = sourceWithHeader(
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>",
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> REF Target \\h </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
        "<w:fldSimple w:instr=\" PAGEREF Target \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"
        "<w:hyperlink w:anchor=\"Target\"><w:r><w:t>go</w:t></w:r></w:hyperlink></w:p>");
    const auto [master, imported, saved] = importAndSplice(masterBuilder(), source);

    EXPECT_EQ(values(imported.body(), "//w:bookmarkStart/@w:name"), (std::vector<std::string>{"Target_1"}));
    const std::string header = saved->relatedPart(kMain, type::Header);
    ASSERT_FALSE(header.empty());
    const pugi::xml_node root = saved->readXml(header).document_element();
    EXPECT_EQ(joined(values(root, "//w:instrText")), " REF Target_1 \\h ");
    EXPECT_EQ(values(root, "//w:fldSimple/@w:instr"), (std::vector<std::string>{" PAGEREF Target_1 "}));
    EXPECT_EQ(values(root, "//w:hyperlink/@w:anchor"), (std::vector<std::string>{"Target_1"}));
}

struct SpaceCase {
    const char* name;
    PackageBuilder source;
    const char* relationshipType; // of the master's part that receives the content
};

void PrintTo(const SpaceCase& spaceCase, std::ostream* out)
{
    *out << spaceCase.name;
}

// Three runs: "one", a lone space, "two".
const std::string kSpacedRuns = "<w:r><w:t>one</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
                                "<w:r><w:t>two</w:t></w:r>";

std::vector<SpaceCase> spaceCases()
{
    const char* separators = "<w:p><w:r><w:separator/></w:r></w:p>";
    PackageBuilder footnotes;
    footnotes.body("<w:p><w:r><w:footnoteReference w:id=\"2\"/></w:r></w:p>")
        .footnotes(std::string("<w:footnote w:type=\"separator\" w:id=\"0\">") + separators
                   + "</w:footnote><w:footnote w:id=\"2\"><w:p>" + kSpacedRuns + "</w:p></w:footnote>");
    PackageBuilder endnotes;
    endnotes.body("<w:p><w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>")
        .endnotes(std::string("<w:endnote w:type=\"separator\" w:id=\"0\">") + separators
                  + "</w:endnote><w:endnote w:id=\"2\"><w:p>" + kSpacedRuns + "</w:p></w:endnote>");
    PackageBuilder comments;
    comments.body("<w:p><w:r><w:commentReference w:id=\"0\"/></w:r></w:p>")
        .comments("<w:comment w:id=\"0\" w:author=\"Ada\"><w:p>" + kSpacedRuns + "</w:p></w:comment>");
    return {
        {"Footnote", footnotes, type::Footnotes},
        {"Endnote", endnotes, type::Endnotes},
        {"Comment", comments, type::Comments},
        {"Header", sourceWithHeader("<w:p/>", "<w:p>" + kSpacedRuns + "</w:p>"), type::Header},
    };
}

class ImportSpaces : public testing::TestWithParam<SpaceCase> {};

TEST_P(ImportSpaces, ARunHoldingOnlyASpaceKeepsIt)
{
    const SpaceCase& spaceCase = GetParam();
    const auto [master, imported, saved] = importAndSplice(PackageBuilder(), spaceCase.source);
    EXPECT_TRUE(imported.warnings.empty()) << imported.warnings.at(0).text;
    const std::string part = saved->relatedPart(kMain, spaceCase.relationshipType);
    ASSERT_FALSE(part.empty());
    const std::string text = joined(values(saved->readXml(part).document_element(), "//w:t"));
    EXPECT_EQ(text, "one two");
}

INSTANTIATE_TEST_SUITE_P(Parts, ImportSpaces, testing::ValuesIn(spaceCases()),
                         [](const testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

struct DanglingCase {
    const char* name;
    const char* relationshipType;
    const char* target; // named by the master's relationship, missing from the master
    PackageBuilder source;
};

void PrintTo(const DanglingCase& danglingCase, std::ostream* out)
{
    *out << danglingCase.name;
}

std::vector<DanglingCase> danglingCases()
{
    PackageBuilder list;
    list.body("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
              "<w:r><w:t>item</w:t></w:r></w:p>")
        .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                   "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                   "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    PackageBuilder style;
    style.body("<w:p><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>")
        .styles("<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Quote\"/></w:style>");
    PackageBuilder footnote;
    footnote.body("<w:p><w:r><w:footnoteReference w:id=\"2\"/></w:r></w:p>")
        .footnotes("<w:footnote w:id=\"2\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>");
    const char* extendedType = "http://schemas.microsoft.com/office/2011/relationships/commentsExtended";
    PackageBuilder comment;
    comment.body("<w:p><w:r><w:commentReference w:id=\"0\"/></w:r></w:p>")
        .comments("<w:comment w:id=\"0\" w:author=\"Ada\"><w:p w14:paraId=\"10000002\"><w:r><w:t>remark</w:t>"
                  "</w:r></w:p></w:comment>")
        .related("rIdEx", extendedType, "/word/commentsExtended.xml",
                 "<w15:commentsEx " + declarations() + "><w15:commentEx w15:paraId=\"10000002\" w15:done=\"0\"/>"
                     "</w15:commentsEx>",
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtended+xml");
    return {
        {"Numbering", type::Numbering, "numbering.xml", list},
        {"Styles", type::Styles, "styles.xml", style},
        {"Footnotes", type::Footnotes, "footnotes.xml", footnote},
        {"Comments", type::Comments, "comments.xml", comment},
        {"CommentsExtended", extendedType, "commentsExtended.xml", comment},
    };
}

class ImportIntoDanglingRelationship : public testing::TestWithParam<DanglingCase> {};

TEST_P(ImportIntoDanglingRelationship, LeavesExactlyOneRelationshipToAPartThatExists)
{
    const DanglingCase& danglingCase = GetParam();
    PackageBuilder master;
    master.relationship(kMain, "rIdGone", danglingCase.relationshipType, danglingCase.target);
    const auto [masterPackage, imported, saved] = importAndSplice(master, danglingCase.source);

    const std::vector<const word::Relationship*> related =
        saved->readRelationships(kMain).ofType(danglingCase.relationshipType);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_NE(related[0]->id, "rIdGone");
    EXPECT_TRUE(saved->hasPart(word::Package::resolveTarget(kMain, related[0]->target))) << related[0]->target;
}

INSTANTIATE_TEST_SUITE_P(Parts, ImportIntoDanglingRelationship, testing::ValuesIn(danglingCases()),
                         [](const testing::TestParamInfo<DanglingCase>& info) { return std::string(info.param.name); });

namespace {

// The saved main part, parsed as strictly as any reader of ours does; empty when it is sound.
std::string mainPartProblem(word::Package& saved)
{
    const std::string bytes = saved.bytes(kMain);
    pugi::xml_document document;
    return word::parseWellFormed(document, bytes.data(), bytes.size());
}

} // namespace

// A field and a bookmark inside footnote references that the source does not define, one inside
// the other: the references go, once each, and nothing remembered inside them is touched after.
TEST(ImportDroppedReferences, NestedOnesGoOnceWithWhatTheyHold)
{
    PackageBuilder source;
    source.body("<w:p><w:r><w:footnoteReference w:id=\"98\"><w:footnoteReference w:id=\"99\">"
                "<w:instrText xml:space=\"preserve\"> REF Target </w:instrText>"
                "<w:bookmarkStart w:id=\"4\" w:name=\"Target\"/></w:footnoteReference></w:footnoteReference>"
                "</w:r><w:bookmarkStart w:id=\"5\" w:name=\"Target\"/><w:r><w:t>kept</w:t></w:r>"
                "<w:bookmarkEnd w:id=\"5\"/></w:p>");
    const auto [master, imported, saved] = importAndSplice(masterBuilder(), source);

    EXPECT_TRUE(values(imported.body(), "//w:footnoteReference/@w:id").empty());
    EXPECT_EQ(values(imported.body(), "//w:bookmarkStart/@w:name"), (std::vector<std::string>{"Target_1"}));
    EXPECT_EQ(mainPartProblem(*saved), "");
}

TEST(ImportNamespaces, DeclarationsOnTheSourceBodyTravelWithItsBlocks)
{
    PackageBuilder source;
    source.part("/word/document.xml",
                "<w:document " + declarations() + "><w:body xmlns:x=\"urn:example:extra\"><w:p x:mark=\"1\">"
                "<w:r><w:t>x</w:t></w:r></w:p><w:sectPr x:mark=\"2\"/></w:body></w:document>",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    const auto [master, imported, saved] = importAndSplice(PackageBuilder(), source, FinalSection::Appended);

    EXPECT_EQ(mainPartProblem(*saved), "");
    const pugi::xml_node paragraph = saved->readXml(kMain).document_element().select_node("//w:p[@x:mark]").node();
    EXPECT_STREQ(paragraph.attribute("xmlns:x").value(), "urn:example:extra");
}

// The master binds mc to a namespace of its own: the markup-compatibility attribute it gets from
// the import needs another prefix, declared, and the imported content's mc keeps its meaning.
TEST(ImportNamespaces, MasterRebindingMcLeavesEveryPrefixMeaningWhatItMeant)
{
    PackageBuilder master;
    std::string rebound = declarations();
    rebound.replace(rebound.find("http://schemas.openxmlformats.org/markup-compatibility/2006"),
                    std::strlen("http://schemas.openxmlformats.org/markup-compatibility/2006"), "urn:example:other");
    rebound.erase(rebound.find(" mc:Ignorable"));
    master.part("/word/document.xml", "<w:document " + rebound + "><w:body><w:p/></w:body></w:document>",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    PackageBuilder source;
    source.body("<w:p w14:paraId=\"12345678\"><w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:t>c</w:t>"
                "</mc:Choice><mc:Fallback><w:t>f</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>");
    const auto [masterPackage, imported, saved] = importAndSplice(master, source);

    EXPECT_EQ(mainPartProblem(*saved), "");
    const char* compatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    const pugi::xml_node root = saved->readXml(kMain).document_element();
    EXPECT_STREQ(root.attribute("xmlns:mc").value(), "urn:example:other");
    EXPECT_STREQ(root.attribute("xmlns:mc1").value(), compatibility);
    EXPECT_STREQ(root.attribute("mc1:Ignorable").value(), "w14 w15 w16cid");
    const pugi::xml_node paragraph = root.select_node("//w:p[w:r/mc:AlternateContent]").node();
    EXPECT_STREQ(paragraph.attribute("xmlns:mc").value(), compatibility);
}

TEST(ImportContentTypes, PartsWithoutOneTakeTheirExtensionsTypeOrStayBehind)
{
    PackageBuilder source;
    source.body("<w:p>" + inlinePicture(1, "rIdGif") + inlinePicture(2, "rIdOdd") + "</w:p>")
        .related("rIdGif", type::Image, "/word/media/picture.gif", "GIF89a", "")
        .related("rIdOdd", type::Image, "/word/media/picture.qqq", "odd", "");
    const auto [master, imported, saved] = importAndSplice(PackageBuilder(), source);

    std::vector<std::string> pictures;
    for (const std::string& part : saved->partNames()) {
        if (part.rfind("/word/media/", 0) == 0)
            pictures.push_back(part + " " + saved->contentTypes().of(part));
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"/word/media/picture.gif image/gif"}));
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_EQ(imported.warnings[0].document, "fixture.docx");
    EXPECT_NE(imported.warnings[0].text.find("/word/media/picture.qqq has no content type"), std::string::npos)
        << imported.warnings[0].text;
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

// A renamed bookmark keeps within the 40 characters a name may have by cutting between
// characters, not inside one's bytes, and the fields that name it follow.
TEST(ImportBookmarks, ARenamedNameIsCutBetweenCharacters)
{
    std::string name;
    for (int i = 0; i < 40; ++i)
        name += "\xE2\x82\xAC"; // three bytes each
    const std::string bookmark = "<w:bookmarkStart w:id=\"0\" w:name=\"" + name + "\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>";
    PackageBuilder master;
    master.body("<w:p>" + bookmark + "</w:p>");
    PackageBuilder source;
    source.body("<w:p>" + bookmark + "<w:fldSimple w:instr=\" REF " + name + " \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>");
    const auto [masterPackage, imported, saved] = importAndSplice(master, source);

    std::string renamed;
    for (int i = 0; i < 38; ++i)
        renamed += "\xE2\x82\xAC";
    renamed += "_1";
    EXPECT_EQ(values(imported.body(), "//w:bookmarkStart/@w:name"), (std::vector<std::string>{renamed}));
    EXPECT_EQ(values(imported.body(), "//w:fldSimple/@w:instr"), (std::vector<std::string>{" REF " + renamed + " "}));
    EXPECT_EQ(mainPartProblem(*saved), "");
}

// A header whose manifest entry calls it something other than XML is still read as XML, by its
// name: one that is not well-formed stays behind instead of being copied byte for byte.
TEST(ImportContentTypes, AnXmlPartTypedAsSomethingElseIsHeldToXmlAllTheSame)
{
    PackageBuilder source;
    source.body("<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId20\"/></w:sectPr>")
        .related("rId20", type::Header, "/word/header1.xml",
                 "<w:hdr " + declarations() + " mc:Ignorable=\"w14\"><w:p/></w:hdr>", "application/octet-stream");
    const auto [master, imported, saved] = importAndSplice(PackageBuilder(), source, FinalSection::Appended);

    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_EQ(imported.warnings[0].document, "fixture.docx");
    EXPECT_NE(imported.warnings[0].text.find("/word/header1.xml is not well-formed XML and was left out"), std::string::npos)
        << imported.warnings[0].text;
    EXPECT_EQ(saved->relatedPart(kMain, type::Header), "");
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

// A part's namespaces are found by the namespace's name, wherever the text of that name lies: a
// copy of it answers as the constant does (the constants need not share one address across the
// program), and a part that binds one namespace to two prefixes answers for both.
TEST(ImportNamespaces, ANamespaceIsKnownByItsNameNotByWhereTheNameIsKept)
{
    pugi::xml_document part;
    part.load_string("<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                     "xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>");
    const word::ns::NamespaceMap names(part.document_element());
    const std::string wordCopy = word::ns::W;
    const std::string relationshipsCopy = word::ns::R;
    for (const char* uri : {word::ns::W, wordCopy.c_str()}) {
        SCOPED_TRACE(uri == word::ns::W ? "the constant" : "a copy");
        EXPECT_EQ(names.prefixesOf(uri), (std::vector<std::string>{"x", "w"}));
        EXPECT_TRUE(names.inNamespace("w:p", uri));
        EXPECT_TRUE(names.inNamespace("x:p", uri));
        EXPECT_FALSE(names.inNamespace("rel:id", uri));
        EXPECT_EQ(names.qualify(uri, "p"), "x:p");
    }
    EXPECT_TRUE(names.inNamespace("rel:id", relationshipsCopy.c_str()));
    EXPECT_EQ(names.qualify(relationshipsCopy.c_str(), "id"), "rel:id");
}
