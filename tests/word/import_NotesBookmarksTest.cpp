// The importer on notes, comments and bookmarks: moved or renamed so that every id and name is
// unique in the master, separators left behind, fields following renamed bookmarks.

#include "import_PackageBuilder.h"

#include "word/import/BookmarkRenamer.h"
#include "word/import/FragmentImporter.h"

#include <gtest/gtest.h>

#include <set>

using namespace importtest;
using word::FragmentImporter;

namespace {

const std::string kMain = "/word/document.xml";

struct NoteKind {
    const char* name;
    const char* note; // "footnote"
    const char* part; // "/word/footnotes.xml"
    PackageBuilder& (PackageBuilder::*add)(const std::string&);
};

void PrintTo(const NoteKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const NoteKind kFootnotes{"Footnotes", "footnote", "/word/footnotes.xml", &PackageBuilder::footnotes};
const NoteKind kEndnotes{"Endnotes", "endnote", "/word/endnotes.xml", &PackageBuilder::endnotes};

// A notes part: the two separator notes under `separatorIds`, then the notes (id, text, extra runs).
std::string notesXml(const NoteKind& kind, const char* separatorIds[2],
                     const std::vector<std::vector<std::string>>& notes)
{
    const std::string element = std::string("w:") + kind.note;
    std::string xml = "<" + element + " w:id=\"" + separatorIds[0] + "\" w:type=\"separator\"><w:p><w:r><w:separator/>"
        "</w:r></w:p></" + element + "><" + element + " w:id=\"" + separatorIds[1]
        + "\" w:type=\"continuationSeparator\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></" + element + ">";
    for (const std::vector<std::string>& note : notes) {
        xml += "<" + element + " w:id=\"" + note[0] + "\"><w:p><w:r><w:t>" + note[1] + "</w:t></w:r>"
            + (note.size() > 2 ? note[2] : "") + "</w:p></" + element + ">";
    }
    return xml;
}

// Notes as LibreOffice numbers them: separators 0 and 1, notes from 2; note 2 holds a picture.
PackageBuilder sourceWithNotes(const NoteKind& kind = kFootnotes)
{
    const char* separators[2] = {"0", "1"};
    const std::string reference = std::string("w:") + kind.note + "Reference";
    PackageBuilder source;
    source.body("<w:p><w:r><w:t>text</w:t></w:r><w:r><" + reference + " w:id=\"2\"/></w:r><w:r><" + reference
                + " w:id=\"3\"/></w:r></w:p>");
    (source.*kind.add)(notesXml(kind, separators, {{"2", "Source note A", inlinePicture(1, "rId1")},
                                                   {"3", "Source note B"}}));
    source.part("/word/media/image1.png", "note-picture", ct::Png)
        .relationship(kind.part, "rId1", type::Image, "media/image1.png");
    return source;
}

// The master's notes: separators -1 and 0, notes 1 and 5.
PackageBuilder masterWithNotes(const NoteKind& kind)
{
    if (kind.add == kFootnotes.add)
        return masterBuilder();
    const char* separators[2] = {"-1", "0"};
    PackageBuilder master = masterBuilder();
    (master.*kind.add)(notesXml(kind, separators, {{"1", "Master note one"}, {"5", "Master note five"}}));
    return master;
}

} // namespace

class ImportNoteKinds : public testing::TestWithParam<NoteKind> {};

TEST_P(ImportNoteKinds, NotesMoveInAboveTheHighestIdWithoutSeparators)
{
    const NoteKind& kind = GetParam();
    const auto [master, imported, saved] = importAndSplice(masterWithNotes(kind), sourceWithNotes(kind));
    pugi::xml_document notesDocument = parsePart(*saved, kind.part);
    pugi::xml_node notes = notesDocument.document_element();
    const std::string element = std::string("w:") + kind.note;

    EXPECT_EQ(values(imported.body(), ("//" + element + "Reference/@w:id").c_str()), (std::vector<std::string>{"6", "7"}));
    EXPECT_EQ(values(notes, (element + "/@w:id").c_str()), (std::vector<std::string>{"-1", "0", "1", "5", "6", "7"}));
    EXPECT_EQ(values(notes, (element + "[@w:type='separator']").c_str()).size(), 1u);
    EXPECT_EQ(values(notes, (element + "/w:p/w:r/w:t").c_str()),
              (std::vector<std::string>{"Master note one", "Master note five", "Source note A", "Source note B"}));
    const std::string picture = values(notes, "//a:blip/@r:embed").at(0);
    EXPECT_EQ(saved->bytes(targetOf(*saved, kind.part, picture)), "note-picture");
    EXPECT_TRUE(danglingReferences(*saved).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportNoteKinds, testing::Values(kFootnotes, kEndnotes),
                         [](const testing::TestParamInfo<NoteKind>& info) { return std::string(info.param.name); });

TEST(ImportNotes, MasterWithoutNotesGetsAPartWithSeparators)
{
    auto master = PackageBuilder().open();
    auto source = sourceWithNotes().open();
    FragmentImporter(*master).import(*source);
    auto saved = roundTrip(*master);
    const std::string part = saved->relatedPart(kMain, type::Footnotes);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(saved->contentTypes().of(part), ct::Footnotes);
    pugi::xml_document notesXml = parsePart(*saved, part);
    EXPECT_EQ(values(notesXml, "//w:footnote/@w:type"), (std::vector<std::string>{"separator", "continuationSeparator"}));
    EXPECT_EQ(values(notesXml, "//w:footnote/@w:id"), (std::vector<std::string>{"-1", "0", "1", "2"}));
}

TEST(ImportNotes, ReferenceToAMissingNoteIsReportedAndDropped)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder().body("<w:p><w:r><w:footnoteReference w:id=\"9\"/></w:r></w:p>").open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    EXPECT_TRUE(values(imported.body(), "//w:footnoteReference").empty());
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_NE(imported.warnings[0].text.find("footnote 9"), std::string::npos) << imported.warnings[0].text;
}

TEST(ImportComments, CommentsMoveInWithTheirExtensionEntries)
{
    PackageBuilder source;
    source
        .body("<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>noted</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
              "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>")
        .comments("<w:comment w:id=\"0\" w:author=\"Ada\"><w:p w14:paraId=\"10000002\"><w:r><w:t>Source comment"
                  "</w:t></w:r></w:p></w:comment>")
        .related("rIdEx", "http://schemas.microsoft.com/office/2011/relationships/commentsExtended",
                 "/word/commentsExtended.xml",
                 "<w15:commentsEx " + declarations() + "><w15:commentEx w15:paraId=\"10000002\" w15:done=\"0\"/>"
                     "<w15:commentEx w15:paraId=\"7FFFFFF0\" w15:done=\"1\"/></w15:commentsEx>",
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtended+xml")
        .related("rIdIds", "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds",
                 "/word/commentsIds.xml",
                 "<w16cid:commentsIds " + declarations()
                     + "><w16cid:commentId w16cid:paraId=\"10000002\" w16cid:durableId=\"2A2A2A2A\"/>"
                       "</w16cid:commentsIds>",
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsIds+xml");
    const auto [master, imported, saved] = importAndSplice(masterBuilder(), source);

    EXPECT_EQ(values(imported.body(), "//w:commentRangeStart/@w:id | //w:commentRangeEnd/@w:id | "
                                      "//w:commentReference/@w:id"),
              (std::vector<std::string>{"1", "1", "1"}));
    pugi::xml_document commentsXml = parsePart(*saved, "/word/comments.xml");
    EXPECT_EQ(values(commentsXml, "//w:comment/@w:id"), (std::vector<std::string>{"0", "1"}));
    const std::string paraId = values(commentsXml, "//w:comment[@w:id='1']/w:p/@w14:paraId").at(0);
    EXPECT_NE(paraId, "10000002") << "the master's comment already has that paragraph id";

    const std::string extended = saved->relatedPart(kMain, "http://schemas.microsoft.com/office/2011/relationships/commentsExtended");
    ASSERT_FALSE(extended.empty());
    pugi::xml_document extendedXml = parsePart(*saved, extended);
    EXPECT_EQ(values(extendedXml, "//w15:commentEx/@w15:paraId"), (std::vector<std::string>{paraId}))
        << "only the entries of moved comments, under their new paragraph ids";
    const std::string ids = saved->relatedPart(kMain, "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds");
    ASSERT_FALSE(ids.empty());
    pugi::xml_document idsXml = parsePart(*saved, ids);
    EXPECT_EQ(values(idsXml, "//w16cid:commentId/@w16cid:paraId"), (std::vector<std::string>{paraId}));
    EXPECT_EQ(values(idsXml, "//w16cid:commentId/@w16cid:durableId").size(), 1u);
    EXPECT_FALSE(saved->contentTypes().of(ids).empty());
}

TEST(ImportBookmarks, PairedByOldIdWithFreshIdsAndUniqueNames)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/><w:bookmarkStart w:id=\"1\" "
                            "w:name=\"_GoBack\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
                            "<w:p><w:bookmarkEnd w:id=\"1\"/></w:p>")
                      .open();
    FragmentImporter importer(*master);
    const word::ImportedBody first = importer.import(*source);
    const word::ImportedBody second = importer.import(*source);

    EXPECT_EQ(values(first.body(), "//w:bookmarkStart/@w:name"), (std::vector<std::string>{"Target_1", "_GoBack"}));
    EXPECT_EQ(values(second.body(), "//w:bookmarkStart/@w:name"), (std::vector<std::string>{"Target_2", "_GoBack_1"}));
    std::set<std::string> ids{"0"};
    for (const word::ImportedBody* imported : {&first, &second}) {
        const std::vector<std::string> starts = values(imported->body(), "//w:bookmarkStart/@w:id");
        const std::vector<std::string> ends = values(imported->body(), "//w:bookmarkEnd/@w:id");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(ends, starts) << "ends follow their starts by old id, whatever the order";
        for (const std::string& id : starts)
            EXPECT_TRUE(ids.insert(id).second) << "bookmark id " << id << " twice";
    }
}

TEST(ImportBookmarks, LongNamesStayWithinFortyCharacters)
{
    const std::string longName(40, 'B');
    auto master = PackageBuilder().body("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"" + longName + "\"/>"
                                        "<w:bookmarkEnd w:id=\"0\"/></w:p>").open();
    auto source = PackageBuilder().body("<w:p><w:bookmarkStart w:id=\"3\" w:name=\"" + longName + "\"/>"
                                        "<w:bookmarkEnd w:id=\"3\"/></w:p>").open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    EXPECT_EQ(values(imported.body(), "//w:bookmarkStart/@w:name").at(0), std::string(38, 'B') + "_1");
}

TEST(ImportBookmarks, FieldsAndLinksFollowRenamedBookmarks)
{
    auto master = masterBuilder().open();
    auto source = PackageBuilder()
                      .body("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/><w:bookmarkEnd w:id=\"0\"/>"
                            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                            " PAGEREF </w:instrText></w:r><w:r><w:instrText>Target \\h </w:instrText></w:r>"
                            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
                            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
                            "<w:fldSimple w:instr=\" REF Target \\h \"><w:r><w:t>x</w:t></w:r></w:fldSimple>"
                            "<w:hyperlink w:anchor=\"Target\"><w:r><w:t>go</w:t></w:r></w:hyperlink>"
                            "<w:fldSimple w:instr=\" REF Elsewhere \"/></w:p>")
                      .open();
    const word::ImportedBody imported = FragmentImporter(*master).import(*source);
    std::string instruction;
    for (const std::string& piece : values(imported.body(), "//w:instrText"))
        instruction += piece;
    EXPECT_EQ(instruction, " PAGEREF Target_1 \\h ");
    EXPECT_EQ(values(imported.body(), "//w:fldSimple/@w:instr"),
              (std::vector<std::string>{" REF Target_1 \\h ", " REF Elsewhere "}));
    EXPECT_EQ(values(imported.body(), "//w:hyperlink/@w:anchor"), (std::vector<std::string>{"Target_1"}));
}

struct InstructionCase {
    const char* name;
    const char* instruction;
    const char* expected;
};

void PrintTo(const InstructionCase& row, std::ostream* out)
{
    *out << row.name;
}

class BookmarkInstructions : public testing::TestWithParam<InstructionCase> {};

TEST_P(BookmarkInstructions, RenameOnlyTheBookmarkArgument)
{
    const std::string renamed = "Old_1";
    const auto lookup = [&](const std::string& name) -> const std::string* { return name == "Old" ? &renamed : nullptr; };
    EXPECT_EQ(word::renameBookmarksInInstruction(GetParam().instruction, lookup), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BookmarkInstructions,
    testing::Values(InstructionCase{"Ref", " REF Old \\h ", " REF Old_1 \\h "},
                    InstructionCase{"LowerCaseKeyword", "pageref Old", "pageref Old_1"},
                    InstructionCase{"NoteRef", "NOTEREF Old \\f", "NOTEREF Old_1 \\f"},
                    InstructionCase{"QuotedName", "REF \"Old\"", "REF \"Old_1\""},
                    InstructionCase{"HyperlinkLocation", "HYPERLINK \"http://x\" \\l \"Old\"",
                                    "HYPERLINK \"http://x\" \\l \"Old_1\""},
                    InstructionCase{"BareBookmarkName", " Old ", " Old_1 "},
                    InstructionCase{"OtherBookmark", "REF Older", "REF Older"},
                    InstructionCase{"SwitchArgumentIsNotABookmark", "SEQ Figure \\* Old", "SEQ Figure \\* Old"},
                    InstructionCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<InstructionCase>& info) { return std::string(info.param.name); });
