// tessolvane-insert beside other programs, with real processes and real files: a second run on
// the same master, a master that another program saves during the run, real signals in the
// middle of a run, and what earlier runs left behind. The run is caught in its middle by
// stopping it (SIGSTOP) as soon as it reports its first document: the master is read by then
// and written only at the end.

#include "CliFixture.h"
#include "ProgramRunner.h"
#include "RunningProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace cli_test {
namespace {

using tessolvane::test::RunningProgram;

const std::string kMarker = "<<INSERT>>";
constexpr int kLongRun = 120; // documents: long enough to be stopped in its middle

class MasterSafetyTest : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        fs::create_directory(work_ / "many");
        for (int i = 0; i < kLongRun; ++i)
            fs::copy_file(work_ / "one.docx", work_ / "many" / ("d" + std::to_string(1000 + i) + ".docx"));
        original_ = readBytes(path("master.docx"));
    }

    // A run on every document of "many", stopped once it has read the master.
    std::unique_ptr<RunningProgram> startStoppedRun()
    {
        auto run = std::make_unique<RunningProgram>(TESSOLVANE_INSERT,
                                                    std::vector<std::string>{"--progress", "master.docx", kMarker, "many"},
                                                    work_.string());
        EXPECT_TRUE(run->waitForError("Inserting:")) << "the run did not start";
        run->signal(SIGSTOP);
        return run;
    }

    ProgramResult insert(const std::vector<std::string>& arguments) const
    {
        return runProgram(TESSOLVANE_INSERT, arguments, work_.string());
    }

    // The names in the working folder that are not the fixtures' documents: what a run left.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_)) {
            const std::string name = entry.path().filename().string();
            if (!fs::exists(fs::path(CLI_FIXTURES_DIR) / name) && name != "many")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string lockFile() const { return path(".~lock.master.docx#"); }

    std::string original_;
};

TEST_F(MasterSafetyTest, ASecondRunOnTheSameMasterIsRefusedNamingTheHolder)
{
    auto first = startStoppedRun();
    ASSERT_TRUE(fs::exists(lockFile())) << "LibreOffice is told the master is in use";
    const std::string lockLine = readBytes(lockFile());
    EXPECT_NE(lockLine.find("tessolvane:" + std::to_string(first->pid())), std::string::npos) << lockLine;

    // Through the same name and through another link to the same file.
    fs::create_symlink("master.docx", work_ / "link.docx");
    for (const std::string master : {"master.docx", "link.docx"}) {
        const ProgramResult second = insert({master, kMarker, "two.docx"});
        EXPECT_EQ(second.exitCode, 7) << master << ": " << second.err;
        EXPECT_NE(second.err.find(master + " is in use by tessolvane-insert (process " + std::to_string(first->pid())),
                  std::string::npos)
            << second.err;
    }
    EXPECT_EQ(readBytes(path("master.docx")), original_);

    first->signal(SIGCONT);
    const RunningProgram::Ending ending = first->wait();
    EXPECT_EQ(ending.exitCode, 0) << ending.err;
    EXPECT_EQ(leftovers(), std::vector<std::string>{"link.docx"}) << "the lock file went with the run";

    // The master is free again.
    EXPECT_EQ(insert({"master.docx", kMarker, "two.docx"}).exitCode, 0);
}

TEST_F(MasterSafetyTest, AMasterSavedByAnotherProgramDuringTheRunIsKept)
{
    auto run = startStoppedRun();
    // Another program saves the master: a new file renamed over it, as editors save.
    const ProgramResult other = runProgram("/bin/sh", {"-c", "cp two.docx .master.new && mv .master.new master.docx"},
                                           work_.string());
    ASSERT_EQ(other.exitCode, 0) << other.err;
    const std::string theirs = readBytes(path("master.docx"));

    run->signal(SIGCONT);
    const RunningProgram::Ending ending = run->wait();
    EXPECT_EQ(ending.exitCode, 6) << ending.err;
    EXPECT_NE(ending.err.find("master.docx: another program changed the file"), std::string::npos) << ending.err;
    EXPECT_EQ(readBytes(path("master.docx")), theirs);
    EXPECT_TRUE(leftovers().empty()) << "no scratch or lock file stays";
}

struct SignalCase {
    const char* name;
    int signal;
};

class InterruptedRunTest : public MasterSafetyTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(InterruptedRunTest, LeavesTheMasterAsItWasAndNothingOfOurs)
{
    auto run = startStoppedRun();
    ASSERT_TRUE(fs::exists(lockFile()));
    run->signal(GetParam().signal);
    run->signal(SIGCONT);
    const RunningProgram::Ending ending = run->wait();
    EXPECT_FALSE(ending.exited);
    EXPECT_EQ(ending.signal, GetParam().signal) << "the shell's status says interrupted: 128 + the signal";
    EXPECT_EQ(readBytes(path("master.docx")), original_);
    EXPECT_TRUE(leftovers().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRunTest,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterSafetyTest, ASignalWhileTheMasterIsWrittenLeavesItWholeOneWayOrTheOther)
{
    // Signalled at once, at whatever point it has reached: often while the result is written.
    for (int delayMs : {0, 5, 20, 60, 150}) {
        fs::copy_file(work_ / "one.docx", work_ / "again.docx", fs::copy_options::overwrite_existing);
        const std::string before = readBytes(path("master.docx"));
        RunningProgram run(TESSOLVANE_INSERT, {"master.docx", kMarker, "again.docx", "two.docx", "three.docx"},
                           work_.string());
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        run.signal(SIGTERM);
        const RunningProgram::Ending ending = run.wait();
        const std::string after = readBytes(path("master.docx"));
        if (after != before) {
            EXPECT_FALSE(readBack(path("master.docx")).empty()) << "a new master is a whole document";
        }
        EXPECT_TRUE(ending.exited ? ending.exitCode == 0 : ending.signal == SIGTERM) << ending.err;
        EXPECT_EQ(leftovers(), std::vector<std::string>{"again.docx"}) << "after " << delayMs << " ms";
    }
}

TEST_F(MasterSafetyTest, WhatAnEndedRunLeftDoesNotBlockAndIsRemoved)
{
    // A process that has ended: its number names no process now.
    const ProgramResult ended = runProgram("/bin/sh", {"-c", "echo $$"}, work_.string());
    const std::string deadPid = ended.out.substr(0, ended.out.find('\n'));
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);

    std::ofstream(lockFile()) << "ana (tessolvane-insert),ana," << host << ",05.06.2025 10:41,tessolvane:" << deadPid
                              << ":tessolvane-insert;";
    const std::string stale = ".master.docx.tessolvane-" + deadPid + "@" + host + ".Ab12Cd";
    const std::string live = ".master.docx.tessolvane-" + std::to_string(::getpid()) + "@" + host + ".Ab12Cd";
    const std::string untagged = ".master.docx.Ab12Cd";
    for (const std::string& name : {stale, live, untagged})
        std::ofstream(path(name)) << "partial";

    const ProgramResult result = insert({"master.docx", kMarker, "two.docx"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readBytes(path("master.docx")), original_);
    std::vector<std::string> expected = {live, untagged};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(leftovers(), expected) << "only the ended run's scratch file and lock file were removed";
}

TEST_F(MasterSafetyTest, LibreOfficesOwnLockFileIsLeftAlone)
{
    const std::string theirs = ",ana,desk-3,05.06.2025 10:41,file:///home/ana/.config/libreoffice/4;";
    std::ofstream(lockFile()) << theirs;
    const ProgramResult result = insert({"master.docx", kMarker, "two.docx"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(lockFile()), theirs);
}

TEST_F(MasterSafetyTest, WritingToAnotherFileDoesNotHoldTheMaster)
{
    auto run = startStoppedRun();
    const ProgramResult other = insert({"-o", "copy.docx", "master.docx", kMarker, "two.docx"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    run->signal(SIGCONT);
    EXPECT_EQ(run->wait().exitCode, 0);
}

} // namespace
} // namespace cli_test
