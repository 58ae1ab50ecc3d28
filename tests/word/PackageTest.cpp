// The package layer: opening by content, refusing bad input with a clear reason, passing
// untouched parts through, and saving atomically.

#include "WordTestSupport.h"

#include "word/package/Package.h"
#include "word/WordError.h"
#include "word/package/ZipArchive.h"

#include <gtest/gtest.h>
#include <zip.h>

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
        EXPECT_EQ(e.stage(), WordError::Stage::Open);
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

// The two kinds of ZIP header that name an entry, and where their fields are.
struct ZipHeader {
    const char* signature;
    std::size_t nameLengthAt;
    std::size_t nameAt;
    std::size_t inflatedSizeAt;
};
const ZipHeader kLocalHeader{"PK\x03\x04", 26, 30, 22};
const ZipHeader kCentralHeader{"PK\x01\x02", 28, 46, 24};

// The little-endian 16-bit number at `at`.
std::size_t number16(const std::string& zip, std::size_t at)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(zip[at]))
        | static_cast<std::size_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
}

// Where the header of kind `header` for the entry `entryName` starts (npos, and a failure, when
// there is none).
std::size_t findEntry(const std::string& zip, const ZipHeader& header, const std::string& entryName)
{
    const std::string signature(header.signature, 4);
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
        if (zip.compare(at + header.nameAt, number16(zip, at + header.nameLengthAt), entryName) == 0)
            return at;
    }
    ADD_FAILURE() << entryName << " not found";
    return std::string::npos;
}

// A package whose part `entryName` has one byte of its compressed data changed.
std::string withDamagedEntry(std::string zip, const std::string& entryName)
{
    const std::size_t at = findEntry(zip, kLocalHeader, entryName);
    if (at == std::string::npos)
        return zip;
    // The data follows the header, the name and the extra field (whose length is at 28).
    const std::size_t data
        = at + kLocalHeader.nameAt + number16(zip, at + kLocalHeader.nameLengthAt) + number16(zip, at + 28);
    zip[data + 40] = static_cast<char>(zip[data + 40] ^ 0x5a);
    return zip;
}

// The package with the inflated size of the part `entryName` declared as `size` in both of
// its headers.
std::string withDeclaredSize(std::string zip, const std::string& entryName, std::uint32_t size)
{
    for (const ZipHeader& header : {kLocalHeader, kCentralHeader}) {
        const std::size_t at = findEntry(zip, header, entryName);
        if (at == std::string::npos)
            continue;
        for (int i = 0; i < 4; ++i)
            zip[at + header.inflatedSizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    }
    return zip;
}

TEST(Package, PartWhoseHeaderUnderstatesItsSizeFailsWhileInflating)
{
    auto original = Package::openFile(fixture("alpha.docx"));
    const std::string styles = original->relatedPart(original->mainDocumentPart(), reltype::Styles);
    ASSERT_GT(original->bytes(styles).size(), 2000u);
    const std::string lying = withDeclaredSize(wordtest::readFile(fixture("alpha.docx")), styles.substr(1), 100);

    OpenLimits tight;
    tight.maxPartInflatedBytes = 2000;
    try {
        Package::openBytes(lying, "lying.docx", tight)->bytes(styles);
        FAIL() << "read beyond the limit";
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), "lying.docx");
        EXPECT_NE(e.reason().find("inflates beyond"), std::string::npos) << e.what();
    }
}

// Parts are inflated when first read: a damaged part that nothing reads does not stop the
// document from opening, and reading it fails with the same clear error as before.
TEST(Package, DamagedPartFailsWhenReadNotWhenOpened)
{
    auto original = Package::openFile(fixture("alpha.docx"));
    std::string filler;
    for (int i = 0; filler.size() < 200000; ++i)
        filler += "row " + std::to_string(i * 7919 % 100003) + ";";
    original->setBytes("/word/media/extra.bin", filler, "application/octet-stream");
    const std::string damaged = withDamagedEntry(original->saveBytes(), "word/media/extra.bin");

    auto package = Package::openBytes(damaged, "damaged-media.docx");
    EXPECT_NE(package->bytes(package->mainDocumentPart()).find("Alpha heading"), std::string::npos);
    try {
        package->bytes("/word/media/extra.bin");
        FAIL() << "the damaged part was read";
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), "damaged-media.docx");
        EXPECT_NE(e.reason().find("damaged"), std::string::npos) << e.what();
    }

    // The parts that every use needs are checked when the package opens.
    EXPECT_THROW(Package::openBytes(withDamagedEntry(original->saveBytes(), "word/document.xml"), "damaged-main.docx"),
                 WordError);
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
              (std::vector<std::string>{"P|Normal|", "S|portrait|11906x16838|nextPage"}));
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

// Part names come from documents: a number too large to count on starts the count afresh.
TEST(Package, FreshNameForAPartWhoseNumberIsTooLarge)
{
    auto package = Package::createBlank();
    const std::string huge = "/word/media/image99999999999999999999999.png";
    package->setBytes(huge, "picture", "image/png");
    EXPECT_EQ(package->uniquePartName(huge), "/word/media/image1.png");
}

// A manifest entry without a type types nothing, and does not stand in the way of the type that
// a new relationships part needs.
TEST(ContentTypesList, EntriesWithoutATypeAreDropped)
{
    ContentTypes types = ContentTypes::parse(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" oCntentType=\"x\"/><Default Extension=\"\" ContentType=\"text/plain\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"\"/></Types>");
    EXPECT_EQ(types.of("/word/_rels/document.xml.rels"), "");
    EXPECT_EQ(types.of("/word/document.xml"), "application/xml");
    EXPECT_TRUE(types.overrides().empty());
    types.ensureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    EXPECT_EQ(types.of("/word/_rels/document.xml.rels"), "application/vnd.openxmlformats-package.relationships+xml");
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

namespace {

// A scratch save stores every part uncompressed; another reader must still take the package.
TEST(Package, ScratchSaveStoresPartsUncompressedAndReadsBack)
{
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("scratch.docx");
    auto package = word::Package::createBlank();
    word::SaveOptions options;
    options.compressionLevel = 0;
    options.durability = word::Durability::Unsynced;
    package->saveFile(path, options);

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    ASSERT_GT(entries, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        EXPECT_EQ(stat.comp_method, ZIP_CM_STORE) << stat.name;
    }
    zip_close(archive);

    EXPECT_FALSE(wordtest::readWithPythonDocx(path).empty());
    EXPECT_NO_THROW(word::Package::openFile(path));
}

// Pictures in formats that are compressed already are stored; everything else is deflated. The
// decision is taken by content, not by name.
TEST(Package, PicturesCompressedAlreadyAreStoredOtherPartsDeflated)
{
    const std::string filler(4000, 'a');
    struct Case {
        const char* part;
        std::string bytes;
        zip_uint16_t method;
    };
    const std::vector<Case> cases = {
        {"/word/media/a.png", std::string("\x89PNG\r\n\x1a\n", 8) + filler, ZIP_CM_STORE},
        {"/word/media/b.jpeg", "\xFF\xD8\xFF\xE0" + filler, ZIP_CM_STORE},
        {"/word/media/c.gif", "GIF89a" + filler, ZIP_CM_STORE},
        {"/word/media/d.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + filler, ZIP_CM_STORE},
        {"/word/media/e.png", "not a picture " + filler, ZIP_CM_DEFLATE}, // named like one, but is not
        {"/word/media/f.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16) + filler, ZIP_CM_DEFLATE},
        {"/word/media/g.bmp", "BM" + filler, ZIP_CM_DEFLATE},
    };
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("pictures.docx");
    auto package = word::Package::createBlank();
    for (const Case& test : cases)
        package->setBytes(test.part, test.bytes, "application/octet-stream");
    package->saveFile(path);

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    for (const Case& test : cases) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(archive, test.part + 1, 0, &stat), 0) << test.part;
        EXPECT_EQ(stat.comp_method, test.method) << test.part;
    }
    zip_close(archive);
    auto reread = word::Package::openFile(path);
    for (const Case& test : cases)
        EXPECT_EQ(reread->bytes(test.part), test.bytes) << test.part;
    EXPECT_EQ(wordtest::readZipWithPython(path).back(), "checksums ok");
}

} // namespace

// How imports recognise a part met before: by the form it is stored in, compared where it lies.
TEST(Package, APartIsStoredAsItsOwnStoredFormUntilItChanges)
{
    auto alpha = Package::openFile(fixture("alpha.docx"));
    const std::optional<Package::StoredForm> styles = alpha->storedForm("/word/styles.xml");
    ASSERT_TRUE(styles.has_value());
    EXPECT_TRUE(alpha->isStoredAs("/word/styles.xml", *styles));
    EXPECT_TRUE(Package::openFile(fixture("alpha.docx"))->isStoredAs("/word/styles.xml", *styles));
    EXPECT_FALSE(alpha->isStoredAs("/word/settings.xml", *styles));

    Package::StoredForm lastByteOff = *styles;
    lastByteOff.compressed.back() = static_cast<char>(lastByteOff.compressed.back() ^ 1);
    EXPECT_FALSE(alpha->isStoredAs("/word/styles.xml", lastByteOff));

    alpha->xml("/word/styles.xml"); // parsed here: written from its tree from now on
    EXPECT_FALSE(alpha->isStoredAs("/word/styles.xml", *styles));
    EXPECT_FALSE(alpha->storedForm("/word/styles.xml").has_value());
}
