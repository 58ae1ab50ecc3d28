// Failing statements of the guarded list handlers: each failure is reported with the handler's
// location and the statement's number, and the handler goes on with the next statement. The
// failures come from a list view that no longer exists.
#include "ListHarness.h"
#include "TreeMaker.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;

struct GuardCase {
    const char* name;
    bool masterGone; // else the document list is gone
    std::function<void(ListHarness&)> act;
    const char* procedure;
    QList<int> lines;
};

void PrintTo(const GuardCase& row, std::ostream* out)
{
    *out << row.name;
}

class GuardedHandlers : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedHandlers, ReportEachFailingStatementAndGoOn)
{
    const GuardCase& c = GetParam();
    test::TreeMaker tree;
    tree.file("a.doc");
    tree.file("b.doc");
    ListHarness harness;
    harness.interaction.dialogAnswers.push_back(QStringList({"/docs", "a.doc", "b.doc"}).join(QChar(u'\0')));
    harness.interaction.inputAnswers.push_back(QStringLiteral("doc"));
    harness.interaction.folderAnswers.push_back(tree.root());
    delete (c.masterGone ? harness.listView2 : harness.listView1);

    c.act(harness);

    QList<int> lines;
    for (const auto& report : harness.interaction.errorReports()) {
        EXPECT_EQ(report.location, QStringLiteral("in Pelagrin2021/08/31.Form1.%1 ").arg(QString::fromLatin1(c.procedure)));
        lines.append(report.line);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Default);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, GuardedHandlers,
    ::testing::Values(
        GuardCase{"AddFilesLosesEachAppend", false, [](ListHarness& h) { h.click(h.pushButton1); }, "PushButton1_Click",
                  {140, 140}},
        GuardCase{"ClearList", false, [](ListHarness& h) { h.click(h.pushButton3); }, "PushButton3_Click", {100}},
        GuardCase{"MoveUpEndsAtTheFailingCount", false, [](ListHarness& h) { h.click(h.pushButton5); },
                  "PushButton5_Click", {102}},
        GuardCase{"MoveDownEndsAtTheFailingCount", false, [](ListHarness& h) { h.click(h.pushButton6); },
                  "PushButton6_Click", {102}},
        GuardCase{"FolderScanLosesEachAppendAndRestoresThePointer", false,
                  [](ListHarness& h) { h.click(h.pushButton4); }, "PushButton4_Click", {132, 132}},
        GuardCase{"MasterTestFailingCountsAsHeld", true, [](ListHarness& h) { h.click(h.pushButton7); },
                  "PushButton7_Click", {100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardedHandlers, MasterTestFailingShowsTheHeldMasterMessage)
{
    ListHarness harness;
    delete harness.listView2;
    harness.click(harness.pushButton7);
    EXPECT_TRUE(harness.interaction.dialogs.empty());
    EXPECT_EQ(harness.interaction.messageTexts().last(), "You already have one file selected. Double click to remove.");
}

} // namespace
} // namespace tessolvane::lists
