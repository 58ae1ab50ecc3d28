// The lists inside the real main window: its buttons, list views and pointer, as a user meets
// them after start-up.
#include "ListHarness.h"
#include "TreeMaker.h"
#include "app/form/Form1.h"

#include "shell/ApplicationTitle.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;
using test::TreeMaker;

class Form1Lists : public ::testing::Test {
protected:
    Form1Lists()
        : settings(config.filePath(QStringLiteral("settings.ini")))
    {
        FormServices services;
        services.interaction = &interaction;
        services.settings = &settings;
        services.programFolder = QString::fromUtf8(TESSOLVANE_TEST_PROGRAM_FOLDER);
        services.drawOneToHundred = [] { return 50; };
        form = std::make_unique<Form1>(std::move(services));
        form->Form_Load();
        form->show();
        QApplication::setActiveWindow(form.get());
        (void)QTest::qWaitForWindowExposed(form.get());
        interaction.cursor = QPoint(10, 330);
    }

    QTreeWidget* list1() const { return form->listView1(); }
    QTreeWidget* list2() const { return form->listView2(); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir config;
    SettingsStore settings;
    tessolvane::test::ScriptedInteraction interaction;
    std::unique_ptr<Form1> form;
};

TEST_F(Form1Lists, MoveButtonsReorderSelectAndFocus)
{
    ListHarness::fill(list1(), {"A", "B", "C", "D"});
    ListHarness::select(list1(), 3);
    click(form->pushButton5());
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(ListHarness::selectedPosition(list1()), 2);
    EXPECT_EQ(QApplication::focusWidget(), list1());

    click(form->pushButton6());
    click(form->pushButton6());
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"A", "B", "D", "C"}));
    EXPECT_EQ(ListHarness::selectedPosition(list1()), 4);
}

TEST_F(Form1Lists, NothingIsRemovedWhileTheWindowIsBusy)
{
    ListHarness::fill(list1(), {"A", "B"});
    ListHarness::select(list1(), 1);
    form->pointer().setMode(PointerMode::Busy);
    QTest::mouseDClick(list1()->viewport(), Qt::LeftButton, {}, ListHarness::entryCentre(list1(), 1));
    list1()->setFocus();
    QTest::keyClick(list1(), Qt::Key_Delete);
    click(form->pushButton3());
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"A", "B"}));

    form->pointer().setMode(PointerMode::Default);
    QTest::keyClick(list1(), Qt::Key_Delete);
    EXPECT_EQ(ListHarness::entries(list1()), QStringList{"B"});
}

TEST_F(Form1Lists, SlowAndJumpDragsWithTheMouse)
{
    ListHarness::fill(list1(), {"A", "B", "C", "D", "E"});
    ListHarness::drag(list1(), 1, {2, 3}, 4);
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"B", "C", "D", "A", "E"}));

    list1()->clear();
    ListHarness::fill(list1(), {"A", "B", "C", "D", "E"});
    ListHarness::drag(list1(), 1, {}, 4);
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"D", "B", "C", "A", "E"}));
    EXPECT_EQ(ListHarness::selectedPosition(list1()), 4);
}

TEST_F(Form1Lists, SeveralFilesInTheRootFolderGetSingleSeparators)
{
    interaction.dialogAnswers.push_back(QStringList({"/", "a.doc", "b.doc"}).join(QChar(u'\0')));
    click(form->pushButton1());
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{"/a.doc", "/b.doc"}));
}

TEST_F(Form1Lists, MasterButtonOpensNoDialogWhileAMasterIsHeld)
{
    interaction.dialogAnswers.push_back(QStringLiteral("/docs/master.docx"));
    click(form->pushButton7());
    click(form->pushButton7());
    EXPECT_EQ(interaction.dialogs.size(), 1u);
    EXPECT_EQ(ListHarness::entries(list2()), QStringList{"/docs/master.docx"});
    EXPECT_EQ(interaction.messageTexts().last(), "You already have one file selected. Double click to remove.");
}

TEST_F(Form1Lists, FolderButtonAddsTheTreeBreadthFirst)
{
    TreeMaker tree;
    for (const char* f : {"A", "B", "A/A1", "A/A2"})
        tree.folder(f);
    for (const char* f : {"r.doc", "A/a.doc", "B/b.doc", "A/A1/a1.doc", "A/A2/a2.doc"})
        tree.file(f);
    interaction.inputAnswers.push_back(QStringLiteral("doc"));
    interaction.folderAnswers.push_back(tree.root());
    click(form->pushButton4());
    EXPECT_EQ(ListHarness::entries(list1()), (QStringList{tree.path("r.doc"), tree.path("A/a.doc"), tree.path("B/b.doc"),
                                                          tree.path("A/A1/a1.doc"), tree.path("A/A2/a2.doc")}));
    EXPECT_EQ(form->pointer().mode(), PointerMode::Default);
}

struct NothingFoundCase {
    const char* name;
    const char* extension; // as typed at the prompt
    QStringList files;     // in the chosen folder; a name ending in "/" is a subfolder
    QString expected;      // "%1" stands for the chosen folder; "" for no message
};

class FolderScanFindingNothing : public Form1Lists, public ::testing::WithParamInterface<NothingFoundCase> {};

TEST_P(FolderScanFindingNothing, SaysSoNamingTheExtensionAndTheFolder)
{
    const NothingFoundCase& row = GetParam();
    TreeMaker tree;
    for (const QString& name : row.files)
        name.endsWith(u'/') ? tree.folder(name.chopped(1).toUtf8()) : tree.file(name.toUtf8());
    ListHarness::fill(list1(), {"earlier"});
    interaction.inputAnswers.push_back(QString::fromUtf8(row.extension));
    interaction.folderAnswers.push_back(tree.root());

    click(form->pushButton4());

    if (row.expected.isEmpty()) {
        EXPECT_TRUE(interaction.messages.empty());
        EXPECT_GT(ListHarness::entries(list1()).size(), 1);
        return;
    }
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, row.expected.arg(QDir::toNativeSeparators(tree.root())));
    EXPECT_EQ(interaction.messages[0].caption, applicationTitle());
    EXPECT_EQ(interaction.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ListHarness::entries(list1()), QStringList{"earlier"});
    EXPECT_EQ(form->pointer().mode(), PointerMode::Default);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, FolderScanFindingNothing,
    ::testing::Values(
        NothingFoundCase{"DefaultDocOnAFolderOfDocx", "doc", {"a.docx", "sub/", "sub/b.docx"},
                         QStringLiteral("No file with the extension \"doc\" was found in this folder or its subfolders:\r%1")},
        NothingFoundCase{"EveryFileOfAFolderWithOnlyLeftOutOnes", "*", {"~$lock.doc", ".hidden.doc"},
                         QStringLiteral("No file was found in this folder or its subfolders:\r%1")},
        NothingFoundCase{"AMatchInASubfolderIsFound", "doc", {"a.docx", "sub/", "sub/b.doc"}, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Lists, StartUpStoresTheSamplesAndTheButtonLoadsThem)
{
    interaction.messageAnswers.push_back(MessageAnswer::No);
    click(form->pushButton8());
    const QStringList entries = ListHarness::entries(list1());
    ASSERT_EQ(entries.size(), 5) << entries.join(u'\n').toStdString();
    for (const QString& entry : entries)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(".docx")) && QFile::exists(entry)) << entry.toStdString();
    EXPECT_TRUE(interaction.shellOpened.isEmpty());
}

} // namespace
} // namespace tessolvane::lists
