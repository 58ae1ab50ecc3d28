// The sample documents: the scrambled Snapshot list, its round trip through the settings file,
// and "Load Sample/Example Files".
#include "lists/DocumentListHandlers.h"
#include "lists/FolderScan.h"
#include "ListHarness.h"
#include "lists/SampleFiles.h"
#include "TreeMaker.h"
#include "shell/ApplicationTitle.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;
using test::TreeMaker;
using tessolvane::test::ScriptedInteraction;

const QString Key = QString::fromLatin1(SnapshotKey);

struct ScrambleCase {
    const char* name;
    QString plain;
    QString scrambled;
};

void PrintTo(const ScrambleCase& row, std::ostream* out)
{
    *out << row.name;
}

class Scrambling : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(Scrambling, AddsTheKeyCodesAndWrapsAbove255)
{
    ScriptedInteraction interaction;
    EXPECT_EQ(ScrambleText(GetParam().plain, Key, interaction), GetParam().scrambled);
    EXPECT_EQ(UnscrambleText(GetParam().scrambled, Key, interaction), GetParam().plain);
}

// "v" is code 118, "e" 101: the key's first two characters.
INSTANTIATE_TEST_SUITE_P(
    Codes, Scrambling,
    ::testing::Values(ScrambleCase{"Empty", QString(), QString()},
                      ScrambleCase{"SumOf255Stays255", QString(QChar(137)), QString(QChar(255))},
                      ScrambleCase{"SumOf256Becomes1", QString(QChar(138)), QString(QChar(1))},
                      ScrambleCase{"KeyAdvances", QStringLiteral("aa"), QString::fromLatin1("\xD7\xC6")},
                      ScrambleCase{"KeyRepeatsAfterEight", QString(9, QChar(1)),
                                   QString::fromLatin1("wfmnpsjow")},
                      ScrambleCase{"AboveLatin1PassesThrough", QString::fromUtf8("文a"),
                                   QString(QChar(0x6587)) + QChar(97 + 101)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scrambling, EveryPathOfTheSampleListRoundTrips)
{
    ScriptedInteraction interaction;
    const QString programFolder = QString::fromUtf8(TESSOLVANE_TEST_PROGRAM_FOLDER);
    const QStringList names = GetFilesInFolder(samplesFolder(programFolder), QStringLiteral("*.*"));
    ASSERT_GE(names.size(), 5);
    for (const QString& name : names) {
        const QString path = samplesFolder(programFolder) + u'/' + name;
        EXPECT_EQ(UnscrambleText(ScrambleText(path, Key, interaction), Key, interaction), path);
    }
}

TEST(Scrambling, PathsWithEveryKindOfCharacterRoundTrip)
{
    ScriptedInteraction interaction;
    QString everyLatin1;
    for (char16_t c = 1; c <= 255; ++c)
        everyLatin1.append(QChar(c));
    for (const QString& path : {everyLatin1, QString::fromUtf8("/home/Łukasz/文書/\xF0\x9F\x93\x81 €.docx")})
        EXPECT_EQ(UnscrambleText(ScrambleText(path, Key, interaction), Key, interaction), path);
}

TEST(Scrambling, YieldsBeforeEachCharacter)
{
    ScriptedInteraction interaction;
    ScrambleText(QStringLiteral("abc"), Key, interaction);
    EXPECT_EQ(interaction.yields, 3);
}

TEST(SnapshotSetting, ScrambledValueSurvivesTheSettingsFile)
{
    ScriptedInteraction interaction;
    QString awkward;
    for (char16_t c = 1; c <= 255; ++c)
        awkward.append(QChar(c));
    awkward += QString::fromUtf8(" ,;=\"[]# /x/Łódź 文書 ");
    const QString scrambled = ScrambleText(awkward, Key, interaction);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    SettingsStore(file).write(QStringLiteral("Snapshot"), scrambled);

    const QString readBack = SettingsStore(file).read(QStringLiteral("Snapshot"), QString());
    EXPECT_EQ(readBack, scrambled);
    EXPECT_EQ(UnscrambleText(readBack, Key, interaction), awkward);
}

class SampleButton : public ::testing::Test {
protected:
    SampleButton()
        : harness(program.root())
    {
        program.folder("Samples");
        for (const char* name : {"Samples/b.docx", "Samples/a.docx", "Samples/.hidden.doc", "Samples/c d.doc"})
            program.file(name);
        program.folder("Samples/nested");
        program.file("Samples/nested/not-listed.doc");
    }
    QString sample(const char* name) const { return program.path(QStringLiteral("Samples/") + QString::fromUtf8(name)); }

    TreeMaker program;
    ListHarness harness;
};

TEST_F(SampleButton, SavedListHoldsTheFolderFilesInListingOrder)
{
    SaveSampleList(*harness.settings, program.root(), harness.interaction);
    const QString stored = harness.settings->read(QStringLiteral("Snapshot"), QString());
    EXPECT_EQ(UnscrambleText(stored, Key, harness.interaction),
              QStringList({sample(".hidden.doc"), sample("a.docx"), sample("b.docx"), sample("c d.doc")}).join(u'|'));
}

TEST_F(SampleButton, AppendsMissingSamplesThenAsksAndOpensTheFolderOnYes)
{
    SaveSampleList(*harness.settings, program.root(), harness.interaction);
    ListHarness::fill(harness.listView1, {sample("a.docx"), sample("B.DOCX")});
    QFile::remove(sample("c d.doc"));
    harness.interaction.messageAnswers.push_back(MessageAnswer::Yes);

    harness.click(harness.pushButton8);

    EXPECT_EQ(ListHarness::entries(harness.listView1),
              (QStringList{sample("a.docx"), sample("B.DOCX"), sample(".hidden.doc"), sample("b.docx")}));
    ASSERT_EQ(harness.interaction.messages.size(), 1u);
    const MessageRequest& question = harness.interaction.messages.front();
    EXPECT_EQ(question.text, "Would you like this software to open the folder where these sample files are stored (so "
                             "that you can view them before working with them)?");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.caption, applicationTitle());
    ASSERT_EQ(harness.interaction.shellOpened.size(), 1);
    EXPECT_EQ(QDir(harness.interaction.shellOpened.front()), QDir(program.path("Samples")));
}

// Without a file manager the desktop opens nothing: the user is told so and where the samples are.
TEST_F(SampleButton, FolderTheDesktopCannotOpenIsNamedInAMessage)
{
    SaveSampleList(*harness.settings, program.root(), harness.interaction);
    harness.interaction.messageAnswers.push_back(MessageAnswer::Yes);
    harness.interaction.shellOpens = false;

    harness.click(harness.pushButton8);

    ASSERT_EQ(harness.interaction.shellOpened.size(), 1);
    ASSERT_EQ(harness.interaction.messages.size(), 2u);
    const MessageRequest& failed = harness.interaction.messages[1];
    EXPECT_EQ(failed.text, QStringLiteral("The folder of the sample files could not be opened: this desktop has no program "
                                          "set up to show folders.\r\rThe sample files are in:\r%1")
                               .arg(QDir::toNativeSeparators(program.path("Samples"))));
    EXPECT_EQ(failed.buttons, MessageButtons::Ok);
    EXPECT_EQ(failed.caption, applicationTitle());
    EXPECT_TRUE(harness.interaction.errorReports().empty());
}

TEST_F(SampleButton, SecondClickAddsNothingButStillAsks)
{
    SaveSampleList(*harness.settings, program.root(), harness.interaction);
    harness.interaction.messageAnswers = {MessageAnswer::No, MessageAnswer::No};
    harness.click(harness.pushButton8);
    const QStringList afterFirst = ListHarness::entries(harness.listView1);
    harness.click(harness.pushButton8);

    EXPECT_EQ(afterFirst.size(), 4);
    EXPECT_EQ(ListHarness::entries(harness.listView1), afterFirst);
    EXPECT_EQ(harness.interaction.messages.size(), 2u);
    EXPECT_TRUE(harness.interaction.shellOpened.isEmpty());
}

TEST_F(SampleButton, WithoutAStoredListNothingIsAddedAndTheQuestionIsAsked)
{
    harness.click(harness.pushButton8);
    EXPECT_EQ(harness.listView1->topLevelItemCount(), 0);
    EXPECT_EQ(harness.interaction.messages.size(), 1u);
}

TEST(SampleList, MissingSamplesFolderStoresAnEmptyValue)
{
    TreeMaker program;
    ScriptedInteraction interaction;
    QTemporaryDir config;
    SettingsStore settings(config.filePath(QStringLiteral("settings.ini")));
    SaveSampleList(settings, program.root(), interaction);
    EXPECT_EQ(settings.read(QStringLiteral("Snapshot"), QStringLiteral("absent")), "");
}

} // namespace
} // namespace tessolvane::lists
