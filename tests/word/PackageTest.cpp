// The package layer: opening by content, refusing bad input with a clear reason, passing
// untouched parts through, and saving atomically.

#include "WordTestSupport.h"

#include "package/Package.h"
#include "package/WordError.h"
#include "package/ZipArchive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace word;
using wordtest::fixture;

namespace {

struct BadInput {
    const char* name;
    const char* file;       // a fixture; "<missing>" and "<folder>" are made by the test
    const char* reasonPart; // must appear in the error's reason
};

void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, FailsWithAClearMessageNamingTheFile)
{
    const BadInput& input = GetParam();
    wordtest::ScratchFolder scratch;
    std::string path = fixture(input.file);
    if (std::string(input.file) == "<missing>") {
        path = scratch.file("does_not_exist.docx");
    } else if (std::string(input.file) == "<folder>") {
        path = scratch.file("a_folder.docx");
        std::filesystem::create_directories(path);
    }
    try {
        Package::openFile(path);
        FAIL() << path << " opened";
    } catch (const WordError& e) {
        EXPECT_EQ(e.operation(), "open");
        EXPECT_EQ(e.item(), path);
        EXPECT_NE(e.reason().find(input.reasonPart), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Package, BadInputTest,
    ::testing::Values(
        BadInput{"missing_file", "<missing>", "does not exist"},
        BadInput{"folder", "<folder>", "folder"},
        BadInput{"zero_bytes", "empty.docx", "empty"},
        BadInput{"text_named_docx", "plain_text.docx", "plain text"},
        BadInput{"legacy_binary_document", "legacy.docx", "legacy binary document"},
        BadInput{"password_protected", "encrypted.docx", "password"},
        BadInput{"rtf", "rich_text.docx", "RTF"},
        BadInput{"open_document_text", "open_document.odt", "OpenDocument text; save it as .docx"},
        BadInput{"zip_without_main_part", "no_main_part.docx", "no main document part"},
        BadInput{"damaged_zip", "damaged.docx", "damaged"},
        BadInput{"decompression_bomb", "bomb.docx", "inflates beyond"},
        BadInput{"malformed_xml", "malformed_xml.docx", "not well-formed XML"},
        BadInput{"main_part_with_another_prefix", "other_prefix.docx", "prefix \"x\""},
        BadInput{"nested_too_deeply", "deeply_nested.docx", "nested too deeply"},
        BadInput{"part_name_leaves_package", "leaves_package.docx", "leaves the package"},
        BadInput{"duplicate_part_name", "duplicate_part.docx", "twice"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(Package, LimitsAreEnforcedWhileInflatingNotTakenFromHeaders)
{
    OpenLimits tight;
    tight.maxPartInflatedBytes = 2000; // alpha.docx's styles part is far larger
    try {
        Package::openFile(fixture("alpha.docx"), tight);
        FAIL() << "opened beyond the limit";
    } catch (const WordError& e) {
        EXPECT_NE(e.reason().find("inflates beyond"), std::string::npos) << e.what();
    }
}

TEST(Package, OpensByContentWhateverTheName)
{
    auto package = Package::openFile(fixture("temp.doc"));
    EXPECT_EQ(package->mainDocumentPart(), "/word/document.xml");
}

TEST(Package, UntouchedPackageSavesItsPartsByteForByte)
{
    wordtest::ScratchFolder scratch;
    auto original = Package::openFile(fixture("libreoffice.docx"));
    original->saveFile(scratch.file("copy.docx"));
    auto copy = Package::openFile(scratch.file("copy.docx"));
    EXPECT_EQ(copy->partNames(), original->partNames());
    for (const std::string& part : original->partNames())
        EXPECT_TRUE(copy->bytes(part) == original->bytes(part)) << part;
    EXPECT_EQ(copy->contentTypes().overrides(), original->contentTypes().overrides());
}

TEST(Package, UntouchedPartsKeepTheirCompressedData)
{
    wordtest::ScratchFolder scratch;
    SaveOptions fastest;
    fastest.compressionLevel = 1; // a recompression at another level would show in the sizes
    Package::openFile(fixture("alpha.docx"))->saveFile(scratch.file("copy.docx"), fastest);

    auto entriesOf = [](const std::string& path) {
        ZipReader zip(std::make_shared<const std::string>(wordtest::readFile(path)), path);
        std::map<std::string, std::pair<std::uint64_t, std::int32_t>> sizes;
        for (const ZipEntry& entry : zip.entries())
            sizes[entry.name] = {entry.compressedSize, entry.method};
        return sizes;
    };
    EXPECT_EQ(entriesOf(scratch.file("copy.docx")), entriesOf(fixture("alpha.docx")));
}

TEST(Package, ChangedPartIsWrittenOthersStayAsTheyWere)
{
    wordtest::ScratchFolder scratch;
    auto package = Package::openFile(fixture("alpha.docx"));
    const std::string stylesBefore = package->bytes("/word/styles.xml");
    pugi::xml_node body = package->xml("/word/document.xml").document_element().child("w:body");
    body.remove_child(body.first_child());
    EXPECT_TRUE(package->modified());
    EXPECT_EQ(package->sourceBytes(), nullptr);
    package->saveFile(scratch.file("changed.docx"));

    auto reread = Package::openFile(scratch.file("changed.docx"));
    EXPECT_TRUE(reread->bytes("/word/styles.xml") == stylesBefore);
    const auto lines = wordtest::readWithPythonDocx(scratch.file("changed.docx"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "P|Normal|Alpha first bold paragraph.");
}

TEST(Package, UnmodifiedPackageHandsOutItsSourceBytes)
{
    auto package = Package::openFile(fixture("alpha.docx"));
    package->readXml("/word/document.xml");
    ASSERT_NE(package->sourceBytes(), nullptr);
    EXPECT_TRUE(*package->sourceBytes() == wordtest::readFile(fixture("alpha.docx")));
}

TEST(Package, BlankDocumentIsReadByIndependentReaders)
{
    wordtest::ScratchFolder scratch;
    Package::createBlank()->saveFile(scratch.file("blank.docx"));
    EXPECT_EQ(wordtest::readWithPythonDocx(scratch.file("blank.docx")),
              (std::vector<std::string>{"P|Normal|", "S|portrait|11906x16838"}));
}

TEST(Package, PartNamesResolveAndRefuseToLeaveThePackage)
{
    EXPECT_EQ(Package::resolveTarget("/word/document.xml", "media/image1.png"), "/word/media/image1.png");
    EXPECT_EQ(Package::resolveTarget("/word/document.xml", "../customXml/item1.xml"), "/customXml/item1.xml");
    EXPECT_EQ(Package::resolveTarget("/", "word/document.xml"), "/word/document.xml");
    EXPECT_EQ(Package::resolveTarget("/word/document.xml", "/word/styles.xml"), "/word/styles.xml");
    EXPECT_THROW(Package::resolveTarget("/word/document.xml", "../../outside.xml"), WordError);
    EXPECT_EQ(Package::relativeTarget("/word/document.xml", "/word/media/image1.png"), "media/image1.png");
    EXPECT_EQ(Package::relativeTarget("/word/document.xml", "/customXml/item1.xml"), "../customXml/item1.xml");
    EXPECT_EQ(Package::relativeTarget("/", "/word/document.xml"), "word/document.xml");
    EXPECT_EQ(Package::relationshipsPartName("/word/document.xml"), "/word/_rels/document.xml.rels");
    EXPECT_EQ(Package::relationshipsPartName("/"), "/_rels/.rels");
}

TEST(Package, NewPartsGetFreshNamesIdsAndContentTypes)
{
    wordtest::ScratchFolder scratch;
    auto package = Package::createBlank();
    const std::string first = package->uniquePartName("/word/media/image1.png");
    package->setBytes(first, "not really a picture", "image/png");
    const std::string second = package->uniquePartName("/word/media/image1.png");
    EXPECT_EQ(first, "/word/media/image1.png");
    EXPECT_EQ(second, "/word/media/image2.png");

    Relationships& rels = package->relationships("/word/document.xml");
    const std::string id = rels.add(reltype::Image, "media/image1.png");
    EXPECT_EQ(rels.byId(id)->target, "media/image1.png");
    EXPECT_NE(id, "rId1");
    package->saveFile(scratch.file("new.docx"));

    auto reread = Package::openFile(scratch.file("new.docx"));
    EXPECT_EQ(reread->contentTypes().of("/word/media/image1.png"), "image/png");
    EXPECT_EQ(reread->bytes("/word/media/image1.png"), "not really a picture");
    EXPECT_EQ(reread->relatedPart("/word/document.xml", reltype::Image), "/word/media/image1.png");
}

TEST(AtomicSave, WriterFailingPartWayLeavesTheOriginalUnchanged)
{
    wordtest::ScratchFolder scratch;
    const std::string target = scratch.file("master.docx");
    std::filesystem::copy_file(fixture("master.docx"), target);
    ::chmod(target.c_str(), 0640);
    const std::string before = wordtest::readFile(target);

    auto package = Package::openFile(fixture("alpha.docx"));
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{20000}}) {
        std::size_t written = 0;
        SaveOptions options;
        options.write = [&](int fd, const char* data, std::size_t size) -> ssize_t {
            if (written >= failAfter) {
                errno = ENOSPC;
                return -1;
            }
            const std::size_t chunk = std::min(size, std::min<std::size_t>(failAfter - written, 700));
            written += chunk;
            return ::write(fd, data, chunk);
        };
        EXPECT_THROW(package->saveFile(target, options), WordError) << "failing after " << failAfter;
        EXPECT_TRUE(wordtest::readFile(target) == before) << "changed when failing after " << failAfter;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            ++entries;
        EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
    }
}

TEST(AtomicSave, ReplacesTheFileKeepingItsPermissions)
{
    wordtest::ScratchFolder scratch;
    const std::string target = scratch.file("master.docx");
    std::filesystem::copy_file(fixture("master.docx"), target);
    ::chmod(target.c_str(), 0640);

    Package::openFile(fixture("alpha.docx"))->saveFile(target);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const auto lines = wordtest::readWithPythonDocx(target);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "P|Normal|Alpha first bold paragraph.");
}

TEST(AtomicSave, RefusesAReadOnlyFile)
{
    wordtest::ScratchFolder scratch;
    const std::string target = scratch.file("locked.docx");
    std::filesystem::copy_file(fixture("master.docx"), target);
    ::chmod(target.c_str(), 0444);
    EXPECT_THROW(Package::openFile(fixture("alpha.docx"))->saveFile(target), WordError);
    EXPECT_TRUE(wordtest::readFile(target) == wordtest::readFile(fixture("master.docx")));
}

TEST(AtomicSave, RefusesAFolder)
{
    wordtest::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.path() / "folder.docx");
    EXPECT_THROW(Package::openFile(fixture("alpha.docx"))->saveFile(scratch.file("folder.docx")), WordError);
}

} // namespace
