// Saving a document in place keeps what another program saved meanwhile: the file is replaced
// only while it is still the one that was read, and a save refused for that says so with a
// stage of its own. Nothing of ours is left beside the file.

#include "WordTestSupport.h"

#include "word/Launchers.h"
#include "word/WordError.h"
#include "word/package/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace word;
using wordtest::fixture;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ChangeCase {
    const char* name;
    // What the other program does to the file at `path`; `other` is a document of its own.
    std::function<void(const std::string& path, const std::string& other)> change;
    bool fileStays;
};

class LostUpdateTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard};
};

TEST_P(LostUpdateTest, SaveInPlaceKeepsTheOtherProgramsVersion)
{
    const std::string path = scratch.file("master.docx");
    fs::copy_file(fixture("master.docx"), path);
    auto word = launcher.start();
    Document& document = word->documents().Open(path);
    word->selection().EndKey(UnitStory, 0);
    clipboard.setContent(ClipboardContent{nullptr, "inserted by the run", ""});
    word->selection().PasteAndFormat(0);

    GetParam().change(path, fixture("alpha.docx"));
    const std::string theirs = GetParam().fileStays ? wordtest::readFile(path) : std::string();
    const auto before = namesIn(scratch.path());

    try {
        document.Save();
        FAIL() << "the save went through";
    } catch (const WordError& error) {
        EXPECT_EQ(error.stage(), WordError::Stage::Changed);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_EQ(fs::exists(path), GetParam().fileStays);
    if (GetParam().fileStays) {
        EXPECT_EQ(wordtest::readFile(path), theirs);
    }
    EXPECT_EQ(namesIn(scratch.path()), before) << "no scratch file stays";
}

void rewriteInPlace(const std::string& path, const std::string& other)
{
    wordtest::writeFile(path, wordtest::readFile(other));
}

void rewriteSameSize(const std::string& path, const std::string&)
{
    std::string bytes = wordtest::readFile(path);
    bytes[bytes.size() - 30] ^= 1; // a byte of the archive's directory: same size, other content
    wordtest::writeFile(path, bytes);
}

void replaceByRename(const std::string& path, const std::string& other)
{
    const std::string beside = path + ".new";
    fs::copy_file(other, beside);
    fs::rename(beside, path);
}

void removeFile(const std::string& path, const std::string&)
{
    fs::remove(path);
}

void touchOnly(const std::string& path, const std::string&)
{
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, LostUpdateTest,
                         ::testing::Values(ChangeCase{"RewrittenInPlace", rewriteInPlace, true},
                                           ChangeCase{"RewrittenWithTheSameSize", rewriteSameSize, true},
                                           ChangeCase{"ReplacedByRename", replaceByRename, true},
                                           ChangeCase{"Removed", removeFile, false},
                                           ChangeCase{"OnlyItsTimesChanged", touchOnly, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LostUpdate, AnUnchangedFileIsSavedAgainAndAgain)
{
    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard};
    const std::string path = scratch.file("master.docx");
    fs::copy_file(fixture("master.docx"), path);
    auto word = launcher.start();
    Document& document = word->documents().Open(path);
    for (const char* text : {"first", "second"}) {
        word->selection().EndKey(UnitStory, 0);
        clipboard.setContent(ClipboardContent{nullptr, text, ""});
        word->selection().PasteAndFormat(0);
        document.Save(); // our own save does not count as another program's
    }
    const std::string saved = word->documents().Open(path).range()->text();
    EXPECT_NE(saved.find("first\rsecond"), std::string::npos) << saved;
}

TEST(LostUpdate, AChangeWhileTheNewFileIsWrittenIsCaughtBeforeTheRename)
{
    wordtest::ScratchFolder scratch;
    const std::string path = scratch.file("master.docx");
    wordtest::writeFile(path, "read by the run");
    const auto read = FileIdentity::of(path);
    bool changed = false;
    const WriteFunction writeWhileAnotherProgramSaves = [&](int fd, const char* data, std::size_t size) {
        if (!changed) {
            changed = true;
            wordtest::writeFile(path, "saved by another program meanwhile");
        }
        return ::write(fd, data, size);
    };
    try {
        writeFileAtomically(
            path, [](ByteOutput& out) { out.append("ours", 4); }, writeWhileAnotherProgramSaves, Durability::Unsynced,
            read);
        FAIL() << "the file was replaced";
    } catch (const WordError& error) {
        EXPECT_EQ(error.stage(), WordError::Stage::Changed);
    }
    EXPECT_EQ(wordtest::readFile(path), "saved by another program meanwhile");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"master.docx"});
}

} // namespace
