// Plain text read natively: the encoding rule, and the document it makes, read back by python-docx.

#include "WordTestSupport.h"

#include "word/package/PlainTextDocument.h"
#include "word/package/TextDecoding.h"
#include "word/WordError.h"
#include "word/Launchers.h"

#include <gtest/gtest.h>

namespace {

using namespace word;

struct DecodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;
};

void PrintTo(const DecodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(DecodingTest, DecodesToUtf8)
{
    const std::optional<DecodedText> text = decodeText(GetParam().bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->encoding, GetParam().encoding);
    EXPECT_EQ(text->utf8, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodingTest,
    ::testing::Values(
        DecodingCase{"utf8_without_mark", "h\xC3\xA9llo \xE2\x82\xAC", TextEncoding::Utf8, "h\xC3\xA9llo \xE2\x82\xAC"},
        DecodingCase{"utf8_mark_is_dropped", "\xEF\xBB\xBFok", TextEncoding::Utf8, "ok"},
        DecodingCase{"utf16_little_endian", std::string("\xFF\xFE" "A\0\xAC\x20", 6), TextEncoding::Utf16LittleEndian,
                     "A\xE2\x82\xAC"},
        DecodingCase{"utf16_big_endian", std::string("\xFE\xFF\0A\x20\xAC", 6), TextEncoding::Utf16BigEndian, "A\xE2\x82\xAC"},
        DecodingCase{"utf16_surrogate_pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::Utf16LittleEndian,
                     "\xF0\x9F\x98\x80"},
        // 0x80 to 0x9F are Windows-1252's own characters (the euro, quotes, dashes), not
        // controls; the five bytes it leaves undefined pass through as the same code points.
        DecodingCase{"windows_1252_high_range", "\x80\x93x\x94\x96\x81\x9F", TextEncoding::Windows1252,
                     "\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x93\xC2\x81\xC5\xB8"},
        DecodingCase{"windows_1252_latin1_letters", "Caf\xE9", TextEncoding::Windows1252, "Caf\xC3\xA9"},
        DecodingCase{"overlong_utf8_is_windows_1252", "\xC0\xAF", TextEncoding::Windows1252, "\xC3\x80\xC2\xAF"}),
    [](const ::testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

TEST(Decoding, RefusesWhatIsNotText)
{
    EXPECT_FALSE(decodeText(std::string("a\0b", 3)));                     // NUL without a UTF-16 mark
    EXPECT_FALSE(decodeText(std::string("\xFF\xFE\x00\xDC", 4)));         // a lone low surrogate
    EXPECT_FALSE(decodeText(std::string("\xFF\xFE" "a\0\x01\0", 6)));     // a control character in UTF-16
    EXPECT_FALSE(decodeText("\xEF\xBB\xBF\xE2\x82"));                     // UTF-8 mark, then a cut sequence
    // A whole file that ends inside a character is not UTF-8; the first bytes of a longer one may.
    EXPECT_EQ(decodeText("ab\xE2\x82")->encoding, TextEncoding::Windows1252);
    EXPECT_TRUE(looksLikeText("\xEF\xBB\xBF" "ab\xE2\x82", false));
    EXPECT_FALSE(looksLikeText("\xEF\xBB\xBF" "ab\xE2\x82", true));
}

TEST(PlainTextDocument, OneParagraphForEachLineWithTabsAndBreaks)
{
    wordtest::ScratchFolder scratch;
    const std::string source = scratch.file("notes.txt");
    wordtest::writeFile(source, "first\r\nsecond\tcolumn\nthird\fafter the break\rlast\r\n\r\nafter an empty line");
    InMemoryClipboard clipboard;
    EngineLauncher launcher(clipboard);
    auto instance = launcher.start();
    Document& document = instance->documents().Open(source);
    EXPECT_EQ(document.fullName(), source);
    const std::string saved = scratch.file("notes.docx");
    document.SaveAs(saved);
    instance->Quit();

    // Paragraphs without a style of their own read as Normal.
    EXPECT_EQ(wordtest::blockLines(wordtest::readWithPythonDocx(saved)),
              (std::vector<std::string>{"P|Normal|first", "P|Normal|second\tcolumn", "P|Normal|third<PB>after the break",
                                        "P|Normal|last", "P|Normal|", "P|Normal|after an empty line"}));
}

TEST(PlainTextDocument, VerticalTabIsALineBreakInsideTheParagraph)
{
    const std::unique_ptr<Package> package = packageFromPlainText(DecodedText{TextEncoding::Utf8, "one\vtwo"});
    const pugi::xml_node body = package->readXml(package->mainDocumentPart()).document_element().child("w:body");
    const pugi::xml_node paragraph = body.child("w:p");
    EXPECT_FALSE(paragraph.next_sibling("w:p"));
    EXPECT_TRUE(paragraph.select_node("w:r/w:br[not(@w:type)]"));
    EXPECT_EQ(std::string(paragraph.select_node("(w:r/w:t)[2]").node().text().get()), "two");
}

TEST(PlainTextDocument, EmptyTextIsOneEmptyParagraph)
{
    const std::unique_ptr<Package> package = packageFromPlainText(DecodedText{});
    wordtest::ScratchFolder scratch;
    const std::string saved = scratch.file("empty.docx");
    package->saveFile(saved);
    EXPECT_EQ(wordtest::blockLines(wordtest::readWithPythonDocx(saved)), std::vector<std::string>{"P|Normal|"});
}

TEST(PlainTextDocument, IsNamedAfterItsFileAsAPackageReadFromOneIs)
{
    wordtest::ScratchFolder scratch;
    const std::string source = scratch.file("notes.txt");
    wordtest::writeFile(source, "one line\n");
    EXPECT_EQ(openPlainTextFile(source)->displayName(), source);
}

TEST(PlainTextDocument, BinaryDataFurtherOnIsRefusedNamingTheFile)
{
    wordtest::ScratchFolder scratch;
    const std::string source = scratch.file("log.txt");
    wordtest::writeFile(source, std::string(70000, 'a') + std::string("\0\1\2", 3));
    try {
        openPlainTextFile(source);
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), source);
        EXPECT_NE(e.reason().find("binary data"), std::string::npos) << e.what();
    }
}

} // namespace
