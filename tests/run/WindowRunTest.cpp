// The run plugged into the real main window: start-up's check of the word processor, and
// "Start Inserting" clicked on a window whose lists and options are filled as a user would.

#include "ListEntries.h"
#include "RecordedOperations.h"
#include "WindowFixture.h"

#include "app/form/CaptionedProgressBar.h"
#include "word/Launchers.h"
#include "word/testing/FailingLauncher.h"
#include "word/testing/RecordingLauncher.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

namespace tessolvane::run::test {
namespace {

using tessolvane::test::fill;

using WindowRunTest = WindowFixture;

TEST_F(WindowRunTest, StartInsertingWritesTheMasterAsTheWindowSays)
{
    word::EngineLauncher engine(clipboard);
    word::RecordingLauncher recording(engine);
    Form1& window = makeForm(recording);
    window.Form_Load();
    ASSERT_EQ(quits, 0);

    const QString master = workspace.copy(QStringLiteral("master.docx"));
    fill(window.listView2(), {master});
    for (const char* name : {"doc1.docx", "doc2.docx", "doc3.docx"})
        fill(window.listView1(), {workspace.copy(QString::fromLatin1(name))});
    window.text1()->setText(QStringLiteral("[[insert]]"));
    window.check3()->setChecked(true);
    window.option2()->setChecked(true);
    QStringList captions;
    interaction.onYield = [&] { captions.append(window.progressBar1()->text()); };

    QTest::mouseClick(window.pushButton2(), Qt::LeftButton);

    EXPECT_EQ(captions.mid(0, 3), (QStringList{"Processing: doc1.docx", "Processing: doc2.docx", "Processing: doc3.docx"}));
    EXPECT_EQ(interaction.messageTexts().last(), QStringLiteral("Done."));
    EXPECT_EQ(window.progressBar1()->text(), QStringLiteral("Progress Bar"));
    EXPECT_EQ(window.progressBar1()->value(), 0);
    EXPECT_EQ(window.pointer().mode(), PointerMode::Default);

    const DocumentReadBack readBack = readDocument(master);
    const QStringList texts = withoutEmpty(readBack.texts());
    EXPECT_EQ(texts, masterWith(documentTexts(1) + documentTexts(2) + documentTexts(3)));
    EXPECT_EQ(readBack.newPages(), 1 + 2 + 1) << "a landscape page for each document, then the master's portrait page";
    const OfficeText office = readWithOffice(master);
    if (office.available) {
        EXPECT_EQ(withoutEmpty(office.lines), texts) << "LibreOffice reads the same paragraphs";
    }
    EXPECT_EQ(readBack.sections, (QStringList{"portrait", "landscape", "landscape", "landscape", "portrait"}));
    EXPECT_FALSE(QFile::exists(workspace.path(QStringLiteral("temp.doc"))));
    // Start-up's check quit its instance; the run used two per document and two more.
    EXPECT_EQ(recording.instancesStarted(), 1 + 2 * 3 + 2);
}

TEST_F(WindowRunTest, ClickingStartInsertingAgainDuringTheRunDoesNothing)
{
    word::EngineLauncher engine(clipboard);
    word::RecordingLauncher recording(engine);
    Form1& window = makeForm(recording);
    const QString master = workspace.copy(QStringLiteral("master.docx"));
    fill(window.listView2(), {master});
    fill(window.listView1(), {workspace.copy(QStringLiteral("doc1.docx")), workspace.copy(QStringLiteral("doc2.docx"))});
    window.text1()->setText(QStringLiteral("[[INSERT]]"));
    int clicksDuringRun = 0;
    interaction.onYield = [&] {
        if (clicksDuringRun++ == 0)
            QTest::mouseClick(window.pushButton2(), Qt::LeftButton);
    };

    QTest::mouseClick(window.pushButton2(), Qt::LeftButton);

    EXPECT_EQ(recording.instancesStarted(), 2 * 2 + 2);
    EXPECT_EQ(interaction.messageTexts(), QStringList{QStringLiteral("Done.")});
    const QStringList texts = withoutEmpty(readDocument(master).texts());
    EXPECT_EQ(texts.count(QStringLiteral("Document 1 first paragraph")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("Document 2 first paragraph")), 1);

    // The run is over: the next click starts a new one.
    interaction.onYield = nullptr;
    QTest::mouseClick(window.pushButton2(), Qt::LeftButton);
    EXPECT_EQ(recording.instancesStarted(), 2 * (2 * 2 + 2));
}

TEST_F(WindowRunTest, StartUpWithoutWordShowsTheMessageAndEndsTheProgram)
{
    word::FailingLauncher failing;
    Form1& window = makeForm(failing);

    window.Form_Load();

    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_TRUE(interaction.messages[0].text.startsWith(QStringLiteral("Error 842001.")));
    EXPECT_EQ(interaction.messages[0].caption, QStringLiteral("Tessolvane"));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace tessolvane::run::test
