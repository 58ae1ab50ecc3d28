// Adding files through the file dialog and choosing the master document.
#include "ListHarness.h"
#include "shell/ApplicationTitle.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;

QString joined(const QStringList& parts)
{
    return parts.join(QChar(u'\0'));
}

TEST(AddFilesDialog, IsConfiguredForSeveralDocuments)
{
    ListHarness harness;
    harness.click(harness.pushButton1);
    ASSERT_EQ(harness.interaction.dialogs.size(), 1u);
    const FileDialogRequest& dialog = harness.interaction.dialogs.front();
    EXPECT_EQ(dialog.fileName, "");
    EXPECT_EQ(dialog.flags, 2621953);
    EXPECT_TRUE(dialog.multiSelect());
    EXPECT_EQ(dialog.title, "Add File(s) - Hold Ctrl to select multiple files");
    EXPECT_EQ(dialog.filter, "Word Documents (*.do*)|*.do*|All Files (*.*)|*.*");
    EXPECT_EQ(dialog.bufferSize, 30000);
    EXPECT_TRUE(harness.listView1->topLevelItemCount() == 0) << "cancel added something";
}

struct DialogCase {
    const char* name;
    QString fileName;
    QStringList expected;
};

void PrintTo(const DialogCase& row, std::ostream* out)
{
    *out << row.name;
}

class AddFilesResult : public ::testing::TestWithParam<DialogCase> {};

TEST_P(AddFilesResult, AppendsThePathsInDialogOrder)
{
    ListHarness harness;
    ListHarness::fill(harness.listView1, {"/docs/a.doc"});
    harness.interaction.dialogAnswers.push_back(GetParam().fileName);
    harness.click(harness.pushButton1);
    EXPECT_EQ(ListHarness::entries(harness.listView1), QStringList{"/docs/a.doc"} + GetParam().expected);
    EXPECT_TRUE(harness.interaction.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Results, AddFilesResult,
    ::testing::Values(
        DialogCase{"SingleFileAsReturned", "/docs/b.docx", {"/docs/b.docx"}},
        DialogCase{"SingleFileNotNormalised", "/docs//odd.doc", {"/docs//odd.doc"}},
        DialogCase{"AlreadyListedFileListedAgain", "/docs/a.doc", {"/docs/a.doc"}},
        DialogCase{"SeveralFiles", joined({"/docs", "b.doc", "a.doc"}), {"/docs/b.doc", "/docs/a.doc"}},
        DialogCase{"SeveralInRootFolder", joined({"/", "a.doc", "b.doc"}), {"/a.doc", "/b.doc"}},
        DialogCase{"NonAsciiAndSpaces", joined({QString::fromUtf8("/home/zoë/Brief über"), QString::fromUtf8("Ärger 1.docx"),
                                                QStringLiteral("x y.doc")}),
                   {QString::fromUtf8("/home/zoë/Brief über/Ärger 1.docx"), QString::fromUtf8("/home/zoë/Brief über/x y.doc")}},
        DialogCase{"VeryLongName", QStringLiteral("/d/") + QString(250, u'n') + QStringLiteral(".doc"),
                   {QStringLiteral("/d/") + QString(250, u'n') + QStringLiteral(".doc")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddFilesDialog, TooManyFilesShowsTheMessageAndAddsNothing)
{
    ListHarness harness;
    harness.interaction.dialogAnswers.push_back(DialogBufferTooSmall());
    harness.click(harness.pushButton1);

    EXPECT_EQ(harness.listView1->topLevelItemCount(), 0);
    ASSERT_EQ(harness.interaction.messages.size(), 1u);
    const MessageRequest& message = harness.interaction.messages.front();
    EXPECT_EQ(message.text, "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_EQ(message.icon, MessageIcon::None);
    EXPECT_EQ(message.caption, applicationTitle());
}

TEST(MasterDialog, IsConfiguredForOneDocumentAndStoresTheChoice)
{
    ListHarness harness;
    harness.interaction.dialogAnswers.push_back(QString::fromUtf8("/docs/Maßstab master.docx"));
    harness.click(harness.pushButton7);

    ASSERT_EQ(harness.interaction.dialogs.size(), 1u);
    const FileDialogRequest& dialog = harness.interaction.dialogs.front();
    EXPECT_EQ(dialog.fileName, "");
    EXPECT_EQ(dialog.flags, 2621441);
    EXPECT_FALSE(dialog.multiSelect());
    EXPECT_EQ(dialog.title, "Select Master Word File");
    EXPECT_EQ(dialog.filter, "Microsoft Word Files (*.do*)|*.do*|All Files (*.*)|*.*");
    EXPECT_EQ(ListHarness::entries(harness.listView2), QStringList{QString::fromUtf8("/docs/Maßstab master.docx")});
}

TEST(MasterDialog, CancelLeavesTheMasterEmpty)
{
    ListHarness harness;
    harness.click(harness.pushButton7);
    EXPECT_EQ(harness.listView2->topLevelItemCount(), 0);
}

TEST(MasterDialog, HeldMasterOpensNoDialogUntilRemoved)
{
    ListHarness harness;
    harness.interaction.dialogAnswers.push_back(QStringLiteral("/docs/one.docx"));
    harness.interaction.dialogAnswers.push_back(QStringLiteral("/docs/two.docx"));
    harness.click(harness.pushButton7);

    harness.click(harness.pushButton7);
    EXPECT_EQ(harness.interaction.dialogs.size(), 1u);
    ASSERT_EQ(harness.interaction.messages.size(), 1u);
    EXPECT_EQ(harness.interaction.messages.front().text, "You already have one file selected. Double click to remove.");
    EXPECT_EQ(harness.interaction.messages.front().icon, MessageIcon::None);
    EXPECT_EQ(ListHarness::entries(harness.listView2), QStringList{"/docs/one.docx"});

    ListHarness::select(harness.listView2, 1);
    QTest::mouseDClick(harness.listView2->viewport(), Qt::LeftButton, {}, ListHarness::entryCentre(harness.listView2, 1));
    harness.click(harness.pushButton7);
    EXPECT_EQ(harness.interaction.dialogs.size(), 2u);
    EXPECT_EQ(ListHarness::entries(harness.listView2), QStringList{"/docs/two.docx"});
}

} // namespace
} // namespace tessolvane::lists
