// What the window tells a user whose run cannot go as asked, through the real main window: the
// messages shown, the master's bytes and the files left in its folder.

#include "ListEntries.h"
#include "WindowFixture.h"

#include "word/Launchers.h"
#include "word/testing/RecordingLauncher.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <optional>
#include <utility>

namespace tessolvane::run::test {
namespace {

using tessolvane::test::fill;

const QString Marker = QStringLiteral("[[INSERT]]");

class WindowMessages : public WindowFixture {
protected:
    WindowMessages()
    {
        makeForm(recording);
        form->Form_Load();
        recording.clearCalls();
        form->text1()->setText(Marker);
    }

    // Copies the fixtures into the master's folder and lists them.
    QStringList listDocuments(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths.append(workspace.copy(name));
        fill(form->listView1(), paths);
        return paths;
    }

    QString selectMaster()
    {
        const QString master = workspace.copy(QStringLiteral("master.docx"));
        fill(form->listView2(), {master});
        return master;
    }

    word::EngineLauncher engine{clipboard};
    word::RecordingLauncher recording{engine};
};

TEST_F(WindowMessages, NoMasterChosenSaysToSelectOneAndTouchesNothing)
{
    listDocuments({QStringLiteral("doc1.docx"), QStringLiteral("doc2.docx")});
    const QStringList before = workspace.entries();

    clickStartInserting();

    EXPECT_EQ(interaction.messageTexts(),
              QStringList{QStringLiteral("No master file is selected. Select the master file first (\"Select Master "
                                         "File\"), then start again. Nothing was changed.")});
    EXPECT_EQ(interaction.messages[0].caption, QStringLiteral("Tessolvane"));
    EXPECT_TRUE(recording.calls().empty());
    EXPECT_EQ(workspace.entries(), before);
    EXPECT_EQ(form->pointer().mode(), PointerMode::Default);
}

struct UnreadableAnswerCase {
    const char* name;
    std::optional<MessageAnswer> answer; // nothing: the default
    bool inserts;
};

class WindowUnreadable : public WindowMessages, public ::testing::WithParamInterface<UnreadableAnswerCase> {};

// One question names each document that cannot be read with its reason; No, the default, changes
// nothing; Yes inserts the others and ends by naming those left out.
TEST_P(WindowUnreadable, OneQuestionBeforeTheGathering)
{
    const QString master = selectMaster();
    const QStringList documents = listDocuments({QStringLiteral("doc1.docx"), QStringLiteral("not_a_document.docx"),
                                                 QStringLiteral("doc2.docx")});
    const QString missing = workspace.path(QStringLiteral("vanished.docx"));
    fill(form->listView1(), {missing});
    if (GetParam().answer)
        interaction.messageAnswers.push_back(*GetParam().answer);
    const QByteArray before = fileBytes(master);
    const QStringList entriesBefore = workspace.entries();

    clickStartInserting();

    const QStringList messages = interaction.messageTexts();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages[0],
              QStringLiteral("These files cannot be read, so they would not be inserted:\r\n"
                             "%1: the file holds binary data of an unknown kind; it is not a document\r\n"
                             "%2: %3\r\n\r\nWould you like to insert the other files anyway?")
                  .arg(QDir::toNativeSeparators(documents[1]), QDir::toNativeSeparators(missing),
                       messages[0].section(QDir::toNativeSeparators(missing) + QStringLiteral(": "), 1).section(u'\r', 0, 0)));
    EXPECT_FALSE(messages[0].section(QDir::toNativeSeparators(missing) + QStringLiteral(": "), 1).startsWith(u'\r'))
        << "the missing file's reason is given";
    EXPECT_EQ(interaction.messages[0].defaultAnswer, MessageAnswer::No);
    EXPECT_TRUE(interaction.errorReports().empty());
    EXPECT_EQ(workspace.entries(), entriesBefore) << "no temporary file left";

    if (!GetParam().inserts) {
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(fileBytes(master), before);
        return;
    }
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(documentTexts(1) + documentTexts(2)));
    EXPECT_EQ(messages.value(1),
              QStringLiteral("These files could not be inserted:\r\n%1\r\n%2\r\n\r\nThe master file was saved with the "
                             "others:\r\n%3")
                  .arg(QDir::toNativeSeparators(documents[1]), QDir::toNativeSeparators(missing), QDir::toNativeSeparators(master)));
    EXPECT_EQ(messages.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowUnreadable,
                         ::testing::Values(UnreadableAnswerCase{"DefaultNo", std::nullopt, false},
                                           UnreadableAnswerCase{"No", MessageAnswer::No, false},
                                           UnreadableAnswerCase{"Yes", MessageAnswer::Yes, true}),
                         [](const ::testing::TestParamInfo<UnreadableAnswerCase>& info) { return std::string(info.param.name); });

// A document removed while the run yields is reported by the copy as it always was, and the run
// ends by naming it instead of saying "Done.".
TEST_F(WindowMessages, DocumentLostDuringTheRunIsNamedInsteadOfDone)
{
    const QString master = selectMaster();
    const QStringList documents = listDocuments({QStringLiteral("doc1.docx"), QStringLiteral("doc2.docx"), QStringLiteral("doc3.docx")});
    bool removed = false;
    interaction.onYield = [&] {
        if (!std::exchange(removed, true))
            QFile::remove(documents[1]);
    };

    clickStartInserting();

    EXPECT_EQ(interaction.reportedLines(QStringLiteral("in Pelagrin2021/08/31.Word.CopyDocumentByFile ")),
              (QList<int>{106, 108, 112, 116}));
    EXPECT_EQ(interaction.plainMessageTexts(),
              QStringList{QStringLiteral("These files could not be inserted:\r\n%1\r\n\r\nThe master file was saved with "
                                         "the others:\r\n%2")
                              .arg(QDir::toNativeSeparators(documents[1]), QDir::toNativeSeparators(master))});
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(documentTexts(1) + documentTexts(3)));
    EXPECT_EQ(workspace.entries(), (QStringList{"Marrowick.ini", "doc1.docx", "doc3.docx", "master.docx"}));
}

// What the run could not carry over as it was is said once at the end, each text once with its
// documents, before "Done.".
TEST_F(WindowMessages, WarningsOfTheRunInOneMessageBeforeDone)
{
    const QString master = selectMaster();
    const QStringList documents = listDocuments({QStringLiteral("doc1.docx"), QStringLiteral("larger_font_a.docx"),
                                                 QStringLiteral("dangling_comment.docx"), QStringLiteral("larger_font_b.docx")});

    clickStartInserting();

    EXPECT_EQ(interaction.messageTexts(),
              (QStringList{QStringLiteral("Some content could not be inserted as it was:\r\n\r\n"
                                          "The default font and paragraph settings differ from the master's; text "
                                          "without formatting of its own takes the master's.\r\n(%1, %2)\r\n\r\n"
                                          "A reference to comment 7 was left out: the document does not contain that "
                                          "comment.\r\n(%3)")
                               .arg(QDir::toNativeSeparators(documents[1]), QDir::toNativeSeparators(documents[3]),
                                    QDir::toNativeSeparators(documents[2])),
                           QStringLiteral("Done.")}));
    const QStringList texts = withoutEmpty(readDocument(master).texts());
    EXPECT_TRUE(texts.contains(QStringLiteral("Larger font B second paragraph"))) << "every document went in";
}

} // namespace
} // namespace tessolvane::run::test
