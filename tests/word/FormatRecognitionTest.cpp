// Recognition by content: documents as their producers write them (made by
// tests/fixtures/formats_make_fixtures.py) and small byte strings that show one rule each.

#include "WordTestSupport.h"

#include "word/package/CompoundFile.h"
#include "word/package/FormatSniffer.h"
#include "word/WordError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using namespace word;
using wordtest::formatsFixture;

struct FileCase {
    const char* name;
    const char* file;
    DocumentFormat format;
    const char* reasonPart; // for the formats that cannot be opened
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecognizeFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(RecognizeFileTest, TellsTheFormatByContent)
{
    const FileCase& c = GetParam();
    const Recognition recognition = recognizeFile(formatsFixture(c.file));
    EXPECT_EQ(recognition.format, c.format) << describeFormat(recognition.format) << ": " << recognition.reason;
    EXPECT_NE(recognition.reason.find(c.reasonPart), std::string::npos) << recognition.reason;
    // The same content in memory gives the same answer.
    EXPECT_EQ(recognizeContent(wordtest::readFile(formatsFixture(c.file))).format, c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecognizeFileTest,
    ::testing::Values(
        FileCase{"docx_by_python_docx", "master.docx", DocumentFormat::OfficeOpenXml, ""},
        FileCase{"strict_package", "strict_document.docx", DocumentFormat::StrictOpenXml, ""},
        FileCase{"legacy_word_by_libreoffice", "doc_document.doc", DocumentFormat::LegacyWord, ""},
        FileCase{"legacy_word_template", "dot_master.dot", DocumentFormat::LegacyWordTemplate, ""},
        FileCase{"opendocument_text", "odt_document.odt", DocumentFormat::OpenDocumentText, ""},
        FileCase{"opendocument_template", "ott_master.ott", DocumentFormat::OpenDocumentTextTemplate, ""},
        FileCase{"flat_opendocument_text", "fodt_document.fodt", DocumentFormat::FlatOpenDocumentText, ""},
        FileCase{"word_2003_xml", "word2003_document.xml", DocumentFormat::Word2003Xml, ""},
        FileCase{"rtf", "rtf_document.rtf", DocumentFormat::Rtf, ""},
        FileCase{"rtf_named_docx", "rtf_named.docx", DocumentFormat::Rtf, ""},
        FileCase{"html", "html_document.html", DocumentFormat::Html, ""},
        FileCase{"plain_text_crlf", "text_document.txt", DocumentFormat::PlainText, ""},
        FileCase{"doc_without_its_table_stream", "damaged.doc", DocumentFormat::LegacyWord, ""},
        FileCase{"doc_cut_short", "truncated.doc", DocumentFormat::NotADocument, "damaged legacy Office document"},
        FileCase{"password_protected_doc", "protected.doc", DocumentFormat::PasswordProtected, "password"},
        FileCase{"password_protected_package", "encrypted_package.docx", DocumentFormat::PasswordProtected, "password"},
        FileCase{"legacy_spreadsheet_named_doc", "legacy_sheet.doc", DocumentFormat::NotADocument, "spreadsheet (.xls)"},
        FileCase{"spreadsheet_package_named_docx", "spreadsheet.docx", DocumentFormat::NotADocument, "spreadsheet (.xlsx)"},
        FileCase{"opendocument_spreadsheet", "spreadsheet.odt", DocumentFormat::NotADocument, "OpenDocument spreadsheet"},
        FileCase{"png_named_doc", "picture.doc", DocumentFormat::NotADocument, "PNG image"},
        FileCase{"pdf", "document.pdf", DocumentFormat::NotADocument, "PDF"},
        FileCase{"binary_named_doc", "binary.doc", DocumentFormat::NotADocument, "binary data"},
        FileCase{"empty_named_doc", "empty.doc", DocumentFormat::Empty, "empty"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

struct ContentCase {
    const char* name;
    std::string content;
    DocumentFormat format;
};

void PrintTo(const ContentCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecognizeContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(RecognizeContentTest, FollowsTheRule)
{
    EXPECT_EQ(recognizeContent(GetParam().content).format, GetParam().format);
}

const std::string kUtf8Bom = "\xEF\xBB\xBF";

std::string utf16le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string(1, c) + '\0';
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RecognizeContentTest,
    ::testing::Values(
        ContentCase{"html_doctype_after_bom_and_space", kUtf8Bom + "\r\n  <!doctype HTML><p>x</p>", DocumentFormat::Html},
        ContentCase{"html_element_upper_case", "<HTML><BODY>x</BODY></HTML>", DocumentFormat::Html},
        ContentCase{"html_in_utf16", utf16le("<html><body>x</body></html>"), DocumentFormat::Html},
        ContentCase{"xhtml_after_xml_declaration", "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"/>",
                    DocumentFormat::Html},
        ContentCase{"word_2003_by_processing_instruction_alone",
                    "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?><root/>", DocumentFormat::Word2003Xml},
        ContentCase{"word_2003_by_root_with_another_prefix",
                    "<?xml version=\"1.0\"?><!-- c --><x:wordDocument xmlns:x=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>",
                    DocumentFormat::Word2003Xml},
        ContentCase{"flat_opc_package", "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?><pkg:package/>",
                    DocumentFormat::NotADocument},
        ContentCase{"flat_spreadsheet", "<office:document office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"/>",
                    DocumentFormat::NotADocument},
        ContentCase{"other_xml_is_text", "<?xml version=\"1.0\"?><recipe>flour</recipe>", DocumentFormat::PlainText},
        ContentCase{"text_mentioning_html_later", "Notes about <html> tags.\n", DocumentFormat::PlainText},
        ContentCase{"windows_1252_text", "Caf\xE9 \x80 5\n", DocumentFormat::PlainText},
        ContentCase{"utf16_text_with_bom", utf16le("two\r\nlines"), DocumentFormat::PlainText},
        ContentCase{"form_feed_and_tab_are_text", "a\tb\fc", DocumentFormat::PlainText},
        ContentCase{"nul_byte_without_utf16_bom", std::string("ab\0cd", 5), DocumentFormat::NotADocument},
        ContentCase{"escape_character", "a\x1B[0m", DocumentFormat::NotADocument},
        ContentCase{"utf8_bom_then_invalid_utf8", kUtf8Bom + "\xC3\x28", DocumentFormat::NotADocument},
        ContentCase{"damaged_zip", std::string("PK\x03\x04", 4) + std::string(40, 'x'), DocumentFormat::NotADocument},
        ContentCase{"compound_file_without_directory", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
                    DocumentFormat::NotADocument},
        ContentCase{"webp_image", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), DocumentFormat::NotADocument},
        ContentCase{"riff_shorter_than_its_header", "RIFF\x02", DocumentFormat::NotADocument},
        ContentCase{"riff_of_another_kind", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), DocumentFormat::NotADocument},
        ContentCase{"rtf", "{\\rtf1 x}", DocumentFormat::Rtf}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

TEST(RecognizeFile, FindsAPackagesDirectoryBehindALongArchiveComment)
{
    // The directory's end record moves back by the comment's length, out of the first look at
    // the file's tail.
    std::string bytes = wordtest::readFile(formatsFixture("strict_document.docx"));
    ASSERT_EQ(bytes.compare(bytes.size() - 22, 4, "PK\x05\x06"), 0); // no comment yet
    const std::string comment(20000, 'c');
    bytes[bytes.size() - 2] = static_cast<char>(comment.size() & 0xFF);
    bytes[bytes.size() - 1] = static_cast<char>(comment.size() >> 8);
    bytes += comment;
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("commented.docx");
    wordtest::writeFile(path, bytes);
    EXPECT_EQ(recognizeFile(path).format, DocumentFormat::StrictOpenXml);
    EXPECT_EQ(recognizeContent(bytes).format, DocumentFormat::StrictOpenXml);
}

TEST(RecognizeContent, DamagedDirectoriesAndCutFilesGiveAnAnswer)
{
    // Bytes changed at random in the parts that recognition reads (the start and the end, where
    // the directories are), and files cut short: every variant gets an answer, none a crash.
    std::mt19937 random(13);
    for (const char* name : {"doc_document.doc", "encrypted_package.docx", "strict_document.docx", "odt_document.odt",
                             "word2003_document.xml"}) {
        const std::string original = wordtest::readFile(formatsFixture(name));
        for (int variant = 0; variant < 300; ++variant) {
            std::string bytes = original;
            for (int change = 0; change < 8; ++change) {
                const std::size_t span = std::min<std::size_t>(bytes.size(), 4096);
                std::size_t at = random() % span;
                if (random() % 2)
                    at = bytes.size() - 1 - at;
                bytes[at] = static_cast<char>(random());
            }
            if (variant % 3 == 0)
                bytes.resize(random() % bytes.size());
            const Recognition recognition = recognizeContent(bytes);
            const bool unreadable = recognition.format == DocumentFormat::NotADocument;
            EXPECT_TRUE(!unreadable || !recognition.reason.empty()) << name << " variant " << variant;
        }
    }
}

TEST(RecognizeFile, NamesTheFileWhenItCannotBeRead)
{
    wordtest::ScratchFolder scratch;
    for (const std::string& path : {scratch.file("missing.doc"), scratch.path().string()}) {
        try {
            recognizeFile(path);
            FAIL() << path;
        } catch (const WordError& e) {
            EXPECT_EQ(e.item(), path);
        }
    }
}

TEST(CompoundFile, ReadsAStreamFromTheMiniStreamOfARealDocument)
{
    // LibreOffice's small .doc keeps its WordDocument stream in the mini stream.
    const std::string bytes = wordtest::readFile(formatsFixture("doc_document.doc"));
    const std::optional<CompoundFile> file = CompoundFile::parse(bytes);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->hasStream("WordDocument"));
    EXPECT_TRUE(file->hasStream("1Table") || file->hasStream("0Table"));
    const std::string fib = file->readStream("WordDocument", 4);
    ASSERT_EQ(fib.size(), 4u);
    EXPECT_EQ(fib.substr(0, 2), "\xEC\xA5"); // Word's magic number
}

TEST(CompoundFile, RefusesASectorChainThatLoops)
{
    // A directory sector whose allocation table entry points back at itself.
    std::string bytes = wordtest::readFile(formatsFixture("legacy_sheet.doc"));
    ASSERT_TRUE(CompoundFile::parse(bytes));
    const std::size_t fatAt = 512;
    const std::size_t directoryEntry = fatAt + 4 * 1; // the directory is sector 1
    bytes[directoryEntry] = 1;
    bytes[directoryEntry + 1] = bytes[directoryEntry + 2] = bytes[directoryEntry + 3] = 0;
    EXPECT_FALSE(CompoundFile::parse(bytes));
}

} // namespace
