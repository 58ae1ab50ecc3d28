// The start-up check that a word processor can be started, and the question asked when one is
// already running.

#include "RunFixture.h"
#include "RunningWordLauncher.h"
#include "run/WordAvailability.h"
#include "run/WordProcesses.h"

#include "word/Clipboard.h"
#include "word/Launchers.h"
#include "word/testing/FailingLauncher.h"
#include "word/testing/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessolvane::run::test {
namespace {

using tessolvane::test::ScriptedInteraction;

TEST(EnsureWordInstalledTest, WithoutWordShowsTheFiveParts_ThenEndsTheProgram)
{
    word::FailingLauncher launcher;
    ScriptedInteraction interaction;
    int ended = 0;

    EnsureWordInstalled(launcher, interaction, ApplicationTitle, [&] { ++ended; });

    ASSERT_EQ(interaction.messages.size(), 1u);
    const MessageRequest& message = interaction.messages.front();
    EXPECT_EQ(message.text,
              QStringLiteral("Error 842001. A normal instance of Word could not be created.\r\n\r\n"
                             "1. Please make sure Word is installed on this computer.\r\n\r\n"
                             "2. Please open Word normally and make sure a blank document opens immediately without any "
                             "interrupting window (such as an Word file recovery window).\r\n\r\n"
                             "3. Please make sure that when you double-click on a DOC or DOCX file that Word opens "
                             "normally without any interrupting messages.\r\n\r\n"
                             "4. All versions of Word are supported by this software except for the rare Word Starter "
                             "and Student editions."));
    EXPECT_EQ(message.caption, ApplicationTitle);
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_EQ(message.icon, MessageIcon::None);
    EXPECT_EQ(ended, 1);
}

TEST(EnsureWordInstalledTest, WithWordQuitsTheTestInstanceSilently)
{
    word::InMemoryClipboard clipboard;
    word::EngineLauncher engine(clipboard);
    word::RecordingLauncher recording(engine);
    ScriptedInteraction interaction;
    int ended = 0;

    EnsureWordInstalled(recording, interaction, ApplicationTitle, [&] { ++ended; });

    EXPECT_TRUE(interaction.messages.empty());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(recording.instancesStarted(), 1);
    ASSERT_FALSE(recording.calls().empty());
    EXPECT_EQ(recording.calls().back(), "Quit");
}

struct RunningCase {
    const char* name;
    std::optional<std::string> runningDefaultValue;
    bool running;
};

class IsWordRunningTest : public ::testing::TestWithParam<RunningCase> {};

TEST_P(IsWordRunningTest, AnswersTrueOnlyForMicrosoftWord)
{
    word::FailingLauncher failing;
    RunningWordLauncher launcher(failing, GetParam().runningDefaultValue);
    EXPECT_EQ(IsWordRunning(launcher), GetParam().running);
    EXPECT_EQ(launcher.attachCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, IsWordRunningTest,
    ::testing::Values(RunningCase{"NoneRunning", std::nullopt, false},
                      RunningCase{"WordRunning", std::string("Microsoft Word"), true},
                      RunningCase{"OtherLetterCase", std::string("microsoft word"), false},
                      RunningCase{"OtherProgram", std::string("Some Editor"), false}),
    [](const ::testing::TestParamInfo<RunningCase>& info) { return std::string(info.param.name); });

// With the program's own launcher, a running word processor is one in the process table.
TEST(IsWordRunningTest, LooksForAWordProcessorAmongTheRunningProcesses)
{
    word::InMemoryClipboard clipboard;
    using Names = std::vector<std::string>;
    word::EngineLauncher withOffice(clipboard, [] { return anyWordProcessor(Names{"bash", "soffice.bin"}); });
    word::EngineLauncher without(clipboard, [] { return anyWordProcessor(Names{"bash", "python3"}); });

    EXPECT_TRUE(IsWordRunning(withOffice));
    EXPECT_FALSE(IsWordRunning(without));
}

TEST(IsWordRunningTest, WordProcessorsAreKnownByTheirWholeProcessName)
{
    EXPECT_TRUE(anyWordProcessor({"bash", "soffice.bin"}));
    EXPECT_FALSE(anyWordProcessor({"bash", "sofficex", "xsoffice.bin"}));
}

TEST(IsWordRunningTest, ProcessTableOfThisMachineListsThisProgram)
{
    const auto names = runningProcessNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "run_tests"), names.end());
    EXPECT_FALSE(isWordProcessorProcess("run_tests"));
    EXPECT_TRUE(isWordProcessorProcess("soffice.bin"));
}

struct WarnCase {
    const char* name;
    bool running;
    std::optional<MessageAnswer> answer; // nothing: no question expected
    bool declined;
};

class WarnIfWordOpenTest : public ::testing::TestWithParam<WarnCase> {};

TEST_P(WarnIfWordOpenTest, AsksOnlyWhenWordRuns)
{
    const WarnCase& row = GetParam();
    word::FailingLauncher failing;
    RunningWordLauncher launcher(failing, row.running ? std::optional<std::string>("Microsoft Word") : std::nullopt);
    ScriptedInteraction interaction;
    if (row.answer)
        interaction.messageAnswers.push_back(*row.answer);

    EXPECT_EQ(WarnIfWordOpen(launcher, interaction, ApplicationTitle), row.declined);

    if (!row.answer) {
        EXPECT_TRUE(interaction.messages.empty());
        return;
    }
    ASSERT_EQ(interaction.messages.size(), 1u);
    const MessageRequest& question = interaction.messages.front();
    EXPECT_EQ(question.text, QStringLiteral("Word may be open. It is recommended that you close Word first. Use "
                                            "Ctrl+Alt+Del > Task Manager > WINWORD.EXE if necessary.\r\n\r\n"
                                            "Would you like to proceed anyway?"));
    EXPECT_EQ(question.caption, ApplicationTitle);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MessageAnswer::Yes);
    EXPECT_EQ(question.icon, MessageIcon::None);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WarnIfWordOpenTest,
    ::testing::Values(WarnCase{"NotRunning", false, std::nullopt, false},
                      WarnCase{"RunningAnsweredYes", true, MessageAnswer::Yes, false},
                      WarnCase{"RunningAnsweredNo", true, MessageAnswer::No, true},
                      WarnCase{"RunningQuestionClosed", true, MessageAnswer::Closed, true}),
    [](const ::testing::TestParamInfo<WarnCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessolvane::run::test
