// Splitting and editing paragraphs on small hand-written paragraphs: formatting and zero-width
// marks must end up on the right side of the point.

#include "word/model/ParagraphEditing.h"
#include "word/model/TextModel.h"
#include "word/model/Utf8.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

namespace {

constexpr const char* kDeclarations = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

std::string serialised(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

struct SplitCase {
    const char* name;
    const char* paragraph; // inner XML of a w:p
    std::size_t offset;
    const char* before;    // inner XML of the first paragraph afterwards
    const char* after;     // inner XML of the second
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitParagraph : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitParagraph, KeepsFormattingAndMarksOnTheirSide)
{
    const SplitCase& c = GetParam();
    pugi::xml_document doc;
    const std::string xml = std::string("<w:body ") + kDeclarations + "><w:p>" + c.paragraph + "</w:p></w:body>";
    ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    pugi::xml_node paragraph = doc.first_child().first_child();
    pugi::xml_node after = word::edit::splitParagraph(paragraph, c.offset);

    std::string before = serialised(paragraph);
    std::string second = serialised(after);
    auto paragraphOf = [](const std::string& inner) { return inner.empty() ? "<w:p/>" : "<w:p>" + inner + "</w:p>"; };
    EXPECT_EQ(before, paragraphOf(c.before));
    EXPECT_EQ(second, paragraphOf(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Model, SplitParagraph,
    ::testing::Values(
        SplitCase{"inside_a_run_keeps_its_formatting_on_both_halves",
                  R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>abcd</w:t></w:r>)", 2,
                  R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r>)",
                  R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r>)"},
        SplitCase{"between_runs", R"(<w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r>)", 2,
                  R"(<w:r><w:t>ab</w:t></w:r>)", R"(<w:r><w:t>cd</w:t></w:r>)"},
        SplitCase{"closing_marks_stay_in_front_opening_marks_follow",
                  R"(<w:bookmarkStart w:id="1" w:name="a"/><w:r><w:t>ab</w:t></w:r><w:bookmarkEnd w:id="1"/><w:commentRangeEnd w:id="2"/><w:bookmarkStart w:id="3" w:name="b"/><w:r><w:t>cd</w:t></w:r><w:bookmarkEnd w:id="3"/>)",
                  2,
                  R"(<w:bookmarkStart w:id="1" w:name="a"/><w:r><w:t>ab</w:t></w:r><w:bookmarkEnd w:id="1"/><w:commentRangeEnd w:id="2"/>)",
                  R"(<w:bookmarkStart w:id="3" w:name="b"/><w:r><w:t>cd</w:t></w:r><w:bookmarkEnd w:id="3"/>)"},
        SplitCase{"a_field_that_ends_at_the_point_stays_whole",
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t>x</w:t></w:r>)",
                  1,
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)",
                  R"(<w:r><w:t>x</w:t></w:r>)"},
        SplitCase{"a_point_inside_a_field_result_moves_behind_the_field",
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>REF a</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>result</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t>tail</w:t></w:r>)",
                  3,
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>REF a</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>result</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)",
                  R"(<w:r><w:t>tail</w:t></w:r>)"},
        SplitCase{"a_simple_field_stays_whole",
                  R"(<w:fldSimple w:instr="PAGE"><w:r><w:t>12</w:t></w:r></w:fldSimple><w:r><w:t>x</w:t></w:r>)", 1,
                  R"(<w:fldSimple w:instr="PAGE"><w:r><w:t>12</w:t></w:r></w:fldSimple>)", R"(<w:r><w:t>x</w:t></w:r>)"},
        SplitCase{"inside_a_hyperlink_rebuilds_it", R"(<w:hyperlink r:id="rId4" xmlns:r="r"><w:r><w:t>link</w:t></w:r></w:hyperlink>)", 2,
                  R"(<w:hyperlink r:id="rId4" xmlns:r="r"><w:r><w:t>li</w:t></w:r></w:hyperlink>)",
                  R"(<w:hyperlink r:id="rId4" xmlns:r="r"><w:r><w:t>nk</w:t></w:r></w:hyperlink>)"},
        SplitCase{"section_break_goes_with_the_second_part",
                  R"(<w:pPr><w:sectPr><w:pgSz w:w="1" w:h="2"/></w:sectPr></w:pPr><w:r><w:t>ab</w:t></w:r>)", 1,
                  R"(<w:pPr/><w:r><w:t>a</w:t></w:r>)",
                  R"(<w:pPr><w:sectPr><w:pgSz w:w="1" w:h="2"/></w:sectPr></w:pPr><w:r><w:t>b</w:t></w:r>)"},
        SplitCase{"at_the_end_leaves_an_empty_second_part", R"(<w:r><w:t>ab</w:t></w:r>)", 2,
                  R"(<w:r><w:t>ab</w:t></w:r>)", ""},
        SplitCase{"at_the_start_moves_everything", R"(<w:r><w:t>ab</w:t></w:r>)", 0, "", R"(<w:r><w:t>ab</w:t></w:r>)"},
        SplitCase{"after_a_page_break_character", R"(<w:r><w:t>a</w:t><w:br w:type="page"/><w:t>b</w:t></w:r>)", 2,
                  R"(<w:r><w:t>a</w:t><w:br w:type="page"/></w:r>)", R"(<w:r><w:t>b</w:t></w:r>)"},
        // Producers other than word processors put marks directly in the paragraph.
        SplitCase{"a_field_ending_directly_in_the_paragraph_stays_whole",
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>12</w:t></w:r><w:fldChar w:fldCharType="end"/><w:r><w:t>x</w:t></w:r>)",
                  1, 
                  R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>12</w:t></w:r><w:fldChar w:fldCharType="end"/>)",
                  R"(<w:r><w:t>x</w:t></w:r>)"},
        SplitCase{"a_field_ending_directly_in_a_hyperlink_stays_whole",
                  R"(<w:hyperlink w:anchor="a"><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>12</w:t></w:r><w:fldChar w:fldCharType="end"/></w:hyperlink><w:r><w:t>x</w:t></w:r>)",
                  1, 
                  R"(<w:hyperlink w:anchor="a"><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>12</w:t></w:r><w:fldChar w:fldCharType="end"/></w:hyperlink>)",
                  R"(<w:r><w:t>x</w:t></w:r>)"},
        SplitCase{"a_field_beginning_and_ending_directly_in_the_paragraph_stays_whole",
                  R"(<w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>12</w:t><w:fldChar w:fldCharType="end"/><w:r><w:t>x</w:t></w:r>)",
                  1, 
                  R"(<w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>12</w:t><w:fldChar w:fldCharType="end"/>)",
                  R"(<w:r><w:t>x</w:t></w:r>)"},
        SplitCase{"bookmark_permission_and_proofing_marks_directly_in_the_paragraph",
                  R"(<w:proofErr w:type="spellStart"/><w:permStart w:id="1"/><w:bookmarkStart w:id="2" w:name="b"/><w:r><w:t>ab</w:t></w:r><w:bookmarkEnd w:id="2"/><w:permEnd w:id="1"/><w:proofErr w:type="spellEnd"/><w:r><w:t>cd</w:t></w:r>)",
                  2, 
                  R"(<w:proofErr w:type="spellStart"/><w:permStart w:id="1"/><w:bookmarkStart w:id="2" w:name="b"/><w:r><w:t>ab</w:t></w:r><w:bookmarkEnd w:id="2"/><w:permEnd w:id="1"/>)",
                  R"(<w:proofErr w:type="spellEnd"/><w:r><w:t>cd</w:t></w:r>)"},
        SplitCase{"inside_custom_xml_and_a_smart_tag",
                  R"(<w:customXml w:element="x"><w:smartTag w:element="y"><w:r><w:t>abcd</w:t></w:r></w:smartTag></w:customXml>)",
                  2, 
                  R"(<w:customXml w:element="x"><w:smartTag w:element="y"><w:r><w:t>ab</w:t></w:r></w:smartTag></w:customXml>)",
                  R"(<w:customXml w:element="x"><w:smartTag w:element="y"><w:r><w:t>cd</w:t></w:r></w:smartTag></w:customXml>)"},
        SplitCase{"at_the_start_behind_marks_directly_in_the_paragraph",
                  R"(<w:bookmarkEnd w:id="1"/><w:fldChar w:fldCharType="end"/><w:permStart w:id="1"/><w:r><w:t>ab</w:t></w:r>)",
                  0, 
                  R"(<w:bookmarkEnd w:id="1"/><w:fldChar w:fldCharType="end"/>)",
                  R"(<w:permStart w:id="1"/><w:r><w:t>ab</w:t></w:r>)"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(ParagraphText, CountsEveryVisibleItemAsOneCharacterAndNothingElse)
{
    pugi::xml_document doc;
    const std::string xml = std::string("<w:p ") + kDeclarations
                            + R"(><w:pPr/><w:r><w:t>ab</w:t><w:tab/><w:br w:type="page"/><w:drawing/></w:r>)"
                              R"(<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>)"
                              R"(<w:r><w:instrText>PAGE</w:instrText></w:r><w:ins><w:r><w:t>é</w:t></w:r></w:ins></w:p>)";
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    EXPECT_EQ(word::text::characters(doc.first_child()), U"ab\t\f\uFFFCé");
    EXPECT_EQ(word::text::plainText(doc.first_child()), "ab\t\fé");
}

} // namespace

// Broken UTF-8 becomes U+FFFD for the broken bytes only: what follows is still read.
TEST(Utf8, BrokenSequencesCostOnlyTheirOwnBytes)
{
    EXPECT_EQ(word::utf8::decode("\xE2" "a"), U"\uFFFDa");           // cut off by another character
    EXPECT_EQ(word::utf8::decode("ab\xE2\x82"), U"ab\uFFFD\uFFFD");  // cut off by the end
    EXPECT_EQ(word::utf8::decode("\xFFz\xE2\x82\xAC"), U"\uFFFDz\u20AC");
}

// Counting code points gives what decoding gives, broken sequences included.
TEST(Utf8, CountingAgreesWithDecoding)
{
    for (const char* text : {"", "plain", "\xE2" "a", "ab\xE2\x82", "\xFFz\xE2\x82\xAC", "\xF0\x9F\x98\x80!", "\xC3\xA9\xC3"})
        EXPECT_EQ(word::utf8::count(text), word::utf8::decode(text).size()) << text;
}
