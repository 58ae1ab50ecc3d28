// The start-up check that a word processor can be started, and the question asked when one holds
// a file of the run.

#include "RunFixture.h"
#include "run/WordAvailability.h"

#include "word/Clipboard.h"
#include "word/Launchers.h"
#include "word/testing/FailingLauncher.h"
#include "word/testing/RecordingLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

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

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

struct WarnCase {
    const char* name;
    QString lockFile; // beside one of the run's files; "" for none
    std::optional<MessageAnswer> answer; // nothing: no question expected
    bool declined;
};

class WarnIfWordOpenTest : public ::testing::TestWithParam<WarnCase> {};

// "Word may be open" means here that a word processor holds one of the run's files: its lock file
// lies beside it. Whatever runs on this machine (a headless converter too) does not count.
TEST_P(WarnIfWordOpenTest, AsksOnlyWhenALockFileLiesBesideOneOfTheRunsFiles)
{
    const WarnCase& row = GetParam();
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QStringList runFiles{folder.filePath(QStringLiteral("master.docx")), folder.filePath(QStringLiteral("a.docx")),
                               folder.filePath(QStringLiteral("b.docx"))};
    for (const QString& file : runFiles)
        touch(file);
    if (!row.lockFile.isEmpty())
        touch(folder.filePath(row.lockFile));
    ScriptedInteraction interaction;
    if (row.answer)
        interaction.messageAnswers.push_back(*row.answer);

    EXPECT_EQ(WarnIfWordOpen(runFiles, interaction, ApplicationTitle), row.declined);

    if (!row.answer) {
        EXPECT_TRUE(interaction.messages.empty());
        return;
    }
    ASSERT_EQ(interaction.messages.size(), 1u);
    const MessageRequest& question = interaction.messages.front();
    const QString openFile = row.lockFile.startsWith(QLatin1Char('.')) ? runFiles[0] : runFiles[2];
    EXPECT_EQ(question.text,
              QStringLiteral("These files may be open in a word processor:\r\n%1\r\n\r\nA word processor keeps a lock "
                             "file beside each file it has open (%2). It is recommended that you close the files first: "
                             "the master file is changed in place. If no word processor has them open, the lock files "
                             "were left behind and can be deleted.\r\n\r\nWould you like to proceed anyway?")
                  .arg(QDir::toNativeSeparators(openFile), row.lockFile));
    EXPECT_EQ(question.caption, ApplicationTitle);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MessageAnswer::Yes);
    EXPECT_EQ(question.icon, MessageIcon::None);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WarnIfWordOpenTest,
    ::testing::Values(WarnCase{"NoLockFile", {}, std::nullopt, false},
                      WarnCase{"LockOfAnotherFile", QStringLiteral(".~lock.other.docx#"), std::nullopt, false},
                      WarnCase{"MasterOpenAnsweredYes", QStringLiteral(".~lock.master.docx#"), MessageAnswer::Yes, false},
                      WarnCase{"DocumentOpenAnsweredNo", QStringLiteral("~$b.docx"), MessageAnswer::No, true},
                      WarnCase{"QuestionClosed", QStringLiteral(".~lock.master.docx#"), MessageAnswer::Closed, true}),
    [](const ::testing::TestParamInfo<WarnCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessolvane::run::test
