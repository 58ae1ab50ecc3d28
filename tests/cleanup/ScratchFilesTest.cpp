// The scratch files of atomic saves: their names tell whose they are, and only the leftovers of
// processes that ended on this host, of this user, are removed.

#include "cleanup/ScratchFiles.h"
#include "cleanup/ThisProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A process id that surely names no process now: a child that has ended and was collected.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct NameCase {
    const char* name;
    std::string fileName;
    bool ours;
    pid_t process;
    const char* host;
};

class ScratchOwnerTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScratchOwnerTest, TellsOursFromAnyOtherName)
{
    const auto owner = cleanup::scratchOwner(GetParam().fileName);
    ASSERT_EQ(owner.has_value(), GetParam().ours) << GetParam().fileName;
    if (owner) {
        EXPECT_EQ(owner->process, GetParam().process);
        EXPECT_EQ(owner->host, GetParam().host);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScratchOwnerTest,
    ::testing::Values(NameCase{"Ours", ".report.docx.tessolvane-812@desk-3.aB3xY9", true, 812, "desk-3"},
                      NameCase{"HostWithDots", ".a.docx.tessolvane-7@desk.example.org.Zz0000", true, 7, "desk.example.org"},
                      NameCase{"TheUsersDocumentNamedLikeOne", "report.docx.tessolvane-812@desk-3.aB3xY9", false, 0, ""},
                      NameCase{"AnOlderUntaggedScratchName", ".report.docx.aB3xY9", false, 0, ""},
                      NameCase{"NoProcessNumber", ".report.docx.tessolvane-@desk-3.aB3xY9", false, 0, ""},
                      NameCase{"LettersForAProcessNumber", ".report.docx.tessolvane-8a2@desk-3.aB3xY9", false, 0, ""},
                      NameCase{"NoHost", ".report.docx.tessolvane-812@.aB3xY9", false, 0, ""},
                      NameCase{"RandomPartTooShort", ".report.docx.tessolvane-812@desk-3.aB3", false, 0, ""},
                      NameCase{"LibreOfficesLockFile", ".~lock.report.docx#", false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScratchTemplate, NamesThisProcessAndHostAndIsReadBack)
{
    std::string made = cleanup::scratchTemplate("some/folder", "report.docx");
    ASSERT_EQ(made.rfind("some/folder/.report.docx.", 0), 0u) << made;
    made.replace(made.size() - 6, 6, "q1W2e3"); // as mkstemp fills it in
    const auto owner = cleanup::scratchOwner(made.substr(made.rfind('/') + 1));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->process, ::getpid());
    EXPECT_EQ(owner->host, cleanup::hostName());
}

class StaleScratchTest : public ::testing::Test {
protected:
    StaleScratchTest()
    {
        std::string pattern = (fs::temp_directory_path() / "scratch-test-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~StaleScratchTest() override { fs::remove_all(folder); }

    std::string make(const std::string& name)
    {
        std::ofstream((folder / name).string()) << "content";
        return name;
    }
    std::string ours(pid_t process, const std::string& host, const std::string& target = "master.docx")
    {
        return "." + target + ".tessolvane-" + std::to_string(process) + "@" + host + ".Ab12Cd";
    }
    std::vector<std::string> left() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(StaleScratchTest, RemovesOnlyLeftoversOfEndedProcessesOfThisHost)
{
    const std::string host = cleanup::hostName();
    const pid_t ended = endedProcess();
    const std::string stale = make(ours(ended, host));
    const std::string staleOfTheGatheringDocument = make(ours(ended, host, "temp.doc"));
    std::vector<std::string> kept = {
        make(ours(::getpid(), host)),             // a save under way in a live process
        make(ours(ended, host + "-elsewhere")),   // another host's process cannot be asked
        make(".master.docx.Ab12Cd"),              // no owner in its name
        make("master.docx"),                      // the user's own files
        make(".~lock.master.docx#"),
    };
    fs::create_symlink("master.docx", folder / ours(ended, host, "link.docx"));
    kept.push_back(ours(ended, host, "link.docx")); // not a regular file
    std::sort(kept.begin(), kept.end());

    std::vector<std::string> removed = cleanup::removeStaleScratchFiles(folder.string());
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = {stale, staleOfTheGatheringDocument};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(left(), kept);
}

TEST_F(StaleScratchTest, AMissingFolderRemovesNothing)
{
    EXPECT_TRUE(cleanup::removeStaleScratchFiles((folder / "missing").string()).empty());
}

} // namespace
