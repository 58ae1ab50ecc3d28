// Running a program without a shell, in a process group of its own that ends with the call.

#include "ConvertTestSupport.h"
#include "WordTestSupport.h"

#include "convert/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace convert;
using namespace std::chrono_literals;

ProcessRequest shell(const std::string& script, std::vector<std::string>* lines = nullptr)
{
    ProcessRequest request;
    request.arguments = {"/bin/sh", "-c", script};
    request.environment = environmentWith({});
    if (lines)
        request.onLine = [lines](const std::string& line) { lines->push_back(line); };
    return request;
}

TEST(ChildProcess, OutputOfBothStreamsComesAsLinesInOrder)
{
    std::vector<std::string> lines;
    const ProcessOutcome outcome = runProcess(shell("echo one; echo two >&2; printf 'three\\r\\nfour'; exit 3", &lines));
    EXPECT_EQ(outcome.end, ProcessOutcome::End::Exited);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST(ChildProcess, ArgumentsReachTheProgramAsTheyAre)
{
    wordtest::ScratchFolder scratch;
    const std::string marker = scratch.file("touched");
    std::vector<std::string> lines;
    ProcessRequest request = shell("printf '%s\\n' \"$@\"", &lines);
    const std::vector<std::string> odd = {"a b", "$(touch " + marker + ")", "; touch " + marker, "-n", "*"};
    request.arguments.push_back("name-of-script");
    request.arguments.insert(request.arguments.end(), odd.begin(), odd.end());
    runProcess(request);
    EXPECT_EQ(lines, odd);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ChildProcess, TheEnvironmentIsTheOneGiven)
{
    std::vector<std::string> lines;
    ProcessRequest request = shell("echo \"$TMPDIR|$HOME\"", &lines);
    request.environment = environmentWith({"TMPDIR=/private/place"});
    runProcess(request);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("/private/place|/", 0), 0u) << lines[0];
}

TEST(ChildProcess, ASilentProgramIsEndedWithEverythingItStarted)
{
    ProcessRequest request = shell("sleep 300 & echo started; sleep 300");
    request.quietLimit = 500ms;
    const ProcessOutcome outcome = runProcess(request);
    EXPECT_EQ(outcome.end, ProcessOutcome::End::TimedOut);
    ASSERT_GT(outcome.processGroup, 0);
    EXPECT_TRUE(converttest::livingProcessesOf(outcome.processGroup).empty());
}

TEST(ChildProcess, WhatAProgramLeftBehindIsEndedWhenItExits)
{
    const ProcessOutcome outcome = runProcess(shell("sleep 300 & echo left a child behind"));
    EXPECT_EQ(outcome.end, ProcessOutcome::End::Exited);
    EXPECT_TRUE(converttest::livingProcessesOf(outcome.processGroup).empty());
}

TEST(ChildProcess, ACrashIsToldWithItsSignal)
{
    const ProcessOutcome outcome = runProcess(shell("kill -SEGV $$"));
    EXPECT_EQ(outcome.end, ProcessOutcome::End::Signalled);
    EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(ChildProcess, AProgramThatKeepsTalkingIsNotEnded)
{
    // Every line counts as progress: ten lines 150 ms apart outlast a limit of one second.
    ProcessRequest request = shell("for i in 1 2 3 4 5 6 7 8 9 10; do echo $i; sleep 0.15; done");
    request.quietLimit = 1s;
    EXPECT_EQ(runProcess(request).end, ProcessOutcome::End::Exited);
}

TEST(ChildProcess, AMissingProgramDoesNotStart)
{
    ProcessRequest request;
    request.arguments = {"/nonexistent/soffice"};
    const ProcessOutcome outcome = runProcess(request);
    EXPECT_EQ(outcome.end, ProcessOutcome::End::NotStarted);
    EXPECT_NE(outcome.startError.find("No such file"), std::string::npos) << outcome.startError;
}

} // namespace
