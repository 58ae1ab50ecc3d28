// The streaming ZIP writer: archives it writes to a file are read back by libzip (which checks
// every local header against the directory) and by Python's zipfile (which checks every
// entry's checksum), for stored and deflated entries.

#include "WordTestSupport.h"

#include "word/package/AtomicFile.h"
#include "word/WordError.h"
#include "word/package/ZipArchive.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace word;

namespace {

// Entries of uneven sizes, so that headers fall on both sides of the file writer's buffer
// boundaries (their checksums are then written into the buffer or into the file), plus an empty
// entry and a name outside ASCII.
std::map<std::string, std::string> unevenEntries()
{
    std::mt19937 random(7);
    std::map<std::string, std::string> entries;
    for (int i = 0; i < 160; ++i) {
        std::string data(std::uniform_int_distribution<int>(1, 9000)(random), '\0');
        for (char& c : data)
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? random() : 'a' + i % 26);
        entries["word/part" + std::to_string(i) + ".bin"] = data;
    }
    entries["word/empty.xml"] = "";
    entries["word/media/b\xC3\xA4r \xE2\x82\xAC.txt"] = "named in UTF-8";
    return entries;
}

class ZipWriterTest : public ::testing::TestWithParam<int> {};

TEST_P(ZipWriterTest, ArchiveWrittenToAFileReadsBackEntryForEntry)
{
    const int level = GetParam();
    const auto entries = unevenEntries();
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("archive.zip");
    writeFileAtomically(path, [&](ByteOutput& out) {
        ZipWriter writer(out);
        for (const auto& [name, data] : entries) {
            // Handed over in small pieces, as a tree being serialised hands them.
            writer.add(name, [&data](const PutFunction& put) {
                for (std::size_t at = 0; at < data.size(); at += 1000)
                    put(data.data() + at, std::min<std::size_t>(1000, data.size() - at));
            }, level);
        }
        writer.finish();
    });

    ZipReader zip(std::make_shared<const std::string>(wordtest::readFile(path)), path);
    ASSERT_EQ(zip.entries().size(), entries.size());
    std::vector<std::string> expectedLines;
    for (const ZipEntry& entry : zip.entries()) {
        ASSERT_TRUE(entries.count(entry.name)) << entry.name;
        EXPECT_EQ(entry.method, level == 0 ? 0 : 8) << entry.name;
        EXPECT_TRUE(zip.read(entry, 1u << 20, 1000) == entries.at(entry.name)) << entry.name;
        expectedLines.push_back(entry.name + "|" + std::to_string(entries.at(entry.name).size()));
    }
    expectedLines.push_back("checksums ok");
    EXPECT_EQ(wordtest::readZipWithPython(path), expectedLines);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZipWriterTest, ::testing::Values(0, 1, 9),
                         [](const auto& info) { return info.param == 0 ? std::string("Stored") : "Deflated" + std::to_string(info.param); });

// Large parts are deflated in blocks (of 256 KiB), on as many threads as the writer is given.
struct LargePartCase {
    const char* name;
    std::size_t size;
};

class LargePartTest : public ::testing::TestWithParam<LargePartCase> {};

TEST_P(LargePartTest, IsTheSameForAnyThreadCountAndReadsBackWhole)
{
    // Text that repeats at distances of up to a few blocks, as a long document's does, with
    // noise so that it does not compress to nothing.
    std::mt19937 random(11);
    const std::string phrase = "<w:p><w:r><w:t>annual budget review committee proposal</w:t></w:r></w:p>";
    std::string data;
    while (data.size() < GetParam().size)
        data += std::uniform_int_distribution<int>(0, 4)(random) == 0 ? std::to_string(random()) : phrase;
    data.resize(GetParam().size);

    wordtest::ScratchFolder scratch;
    std::map<unsigned, std::string> archives;
    for (unsigned threads : {1u, 2u, 5u}) {
        const std::string path = scratch.file("archive-" + std::to_string(threads) + ".zip");
        writeFileAtomically(path, [&](ByteOutput& out) {
            ZipWriter writer(out, threads);
            writer.add("word/document.xml", [&data](const PutFunction& put) {
                for (std::size_t at = 0; at < data.size(); at += 100000)
                    put(data.data() + at, std::min<std::size_t>(100000, data.size() - at));
            }, 6);
            writer.finish();
        });
        archives[threads] = wordtest::readFile(path);
    }
    EXPECT_TRUE(archives[2] == archives[1]);
    EXPECT_TRUE(archives[5] == archives[1]);
    EXPECT_LT(archives[1].size(), data.size() / 3) << "the blocks compress as well as one stream, nearly";

    const std::string path = scratch.file("archive-2.zip");
    EXPECT_EQ(wordtest::readZipWithPython(path),
              (std::vector<std::string>{"word/document.xml|" + std::to_string(data.size()), "checksums ok"}));
    ZipReader zip(std::make_shared<const std::string>(archives[2]), path);
    EXPECT_TRUE(zip.read(zip.entries().at(0), 1u << 30, 1000) == data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargePartTest,
                         ::testing::Values(LargePartCase{"WithinOneBlock", 200000},
                                           LargePartCase{"ExactlyTwoBlocks", 512u << 10},
                                           LargePartCase{"ManyBlocksAndAPiece", (3u << 20) + 12345}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZipWriter, CopiedEntryKeepsItsCompressedDataAndChecksum)
{
    StringOutput first;
    {
        ZipWriter writer(first);
        writer.add("word/document.xml", std::string(50000, 'x'), 9);
        writer.finish();
    }
    const auto source = std::make_shared<const std::string>(first.take());
    ZipReader original(source, "source.zip");

    StringOutput second;
    {
        ZipWriter writer(second);
        writer.copyRaw("word/document.xml", original, original.entries().at(0));
        writer.finish();
    }
    ZipReader copy(std::make_shared<const std::string>(second.take()), "copy.zip");
    ASSERT_EQ(copy.entries().size(), 1u);
    EXPECT_EQ(copy.entries()[0].compressedSize, original.entries()[0].compressedSize);
    EXPECT_EQ(copy.entries()[0].crc, original.entries()[0].crc);
    EXPECT_EQ(copy.read(copy.entries()[0], 1u << 20, 1000), std::string(50000, 'x'));
}

// More parts than a classic archive can count (65,535): the writer adds ZIP64 records, which
// libzip and Python's zipfile both read, and a classic count where it fits.
TEST(ZipWriter, ArchiveOfMorePartsThanAClassicDirectoryCountsReadsBack)
{
    for (const std::size_t parts : {std::size_t{65534}, std::size_t{65535}, std::size_t{70000}}) {
        SCOPED_TRACE(std::to_string(parts) + " parts");
        wordtest::ScratchFolder scratch;
        const std::string path = scratch.file("many.zip");
        writeFileAtomically(path, [&](ByteOutput& out) {
            ZipWriter writer(out);
            for (std::size_t i = 0; i < parts; ++i)
                writer.add("word/media/p" + std::to_string(i) + ".txt", std::to_string(i), i % 2 ? 6 : 0);
            writer.finish();
        });
        const std::string bytes = wordtest::readFile(path);
        EXPECT_EQ(bytes.find(std::string("PK\x06\x06", 4)) != std::string::npos, parts >= 65535)
            << "ZIP64 records exactly where the classic count cannot hold the number";

        ZipReader zip(std::make_shared<const std::string>(bytes), path);
        ASSERT_EQ(zip.entries().size(), parts);
        const ZipEntry& last = zip.entries().back();
        EXPECT_EQ(last.name, "word/media/p" + std::to_string(parts - 1) + ".txt");
        EXPECT_EQ(zip.read(last, 1u << 20, 1000), std::to_string(parts - 1));
        const std::vector<std::string> lines = wordtest::readZipWithPython(path);
        ASSERT_EQ(lines.size(), parts + 1);
        EXPECT_EQ(lines.back(), "checksums ok");
    }
}

// Parts lying beyond 4 GiB get their offsets in ZIP64 fields. It writes 4.2 GiB, so it is left
// out of the usual runs: run it with --gtest_also_run_disabled_tests.
TEST(ZipWriter, DISABLED_ArchiveReachingBeyondFourGiBReadsBack)
{
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("large.zip");
    const std::string piece(1u << 20, '\0');
    constexpr int kParts = 7;
    constexpr std::size_t kPiecesPerPart = 600; // 600 MiB a part, stored
    writeFileAtomically(path, [&](ByteOutput& out) {
        ZipWriter writer(out);
        for (int i = 0; i < kParts; ++i) {
            writer.add("word/media/zeros" + std::to_string(i) + ".bin", [&](const PutFunction& put) {
                for (std::size_t n = 0; n < kPiecesPerPart; ++n)
                    put(piece.data(), piece.size());
            }, 0);
        }
        writer.add("word/document.xml", "<last/>", 6);
        writer.finish();
    }, {}, Durability::Unsynced);
    const std::vector<std::string> lines = wordtest::readZipWithPython(path);
    ASSERT_EQ(lines.size(), kParts + 2u);
    EXPECT_EQ(lines[kParts], "word/document.xml|7");
    EXPECT_EQ(lines.back(), "checksums ok");
}

TEST(ZipWriter, RefusesToWriteANameTwice)
{
    StringOutput out;
    ZipWriter writer(out);
    writer.add("word/document.xml", "a", 6);
    EXPECT_THROW(writer.add("word/document.xml", "b", 6), WordError);
}

} // namespace
