// Removing and reordering entries with real widgets: buttons, double-click, Delete, and the
// drag to reorder with the mouse.
#include "ListHarness.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;

const QStringList ABCD{"A", "B", "C", "D"};

// "entry 1" ... "entry <n>": more entries than the list shows at once.
QStringList numberedEntries(int n)
{
    QStringList entries;
    for (int i = 1; i <= n; ++i)
        entries.append(QStringLiteral("entry %1").arg(i));
    return entries;
}

struct MoveCase {
    const char* name;
    bool up;
    int selected;
    QStringList expected;
    int expectedSelected;
};

void PrintTo(const MoveCase& row, std::ostream* out)
{
    *out << row.name;
}

class MoveButtons : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveButtons, LeaveOrderSelectionAndFocus)
{
    const MoveCase& c = GetParam();
    ListHarness harness;
    ListHarness::fill(harness.listView1, ABCD);
    ListHarness::select(harness.listView1, c.selected);
    harness.pushButton1->setFocus();

    harness.click(c.up ? harness.pushButton5 : harness.pushButton6);

    EXPECT_EQ(ListHarness::entries(harness.listView1), c.expected);
    EXPECT_EQ(ListHarness::selectedPosition(harness.listView1), c.expectedSelected);
    EXPECT_EQ(QApplication::focusWidget(), harness.listView1);
    EXPECT_TRUE(harness.interaction.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveButtons,
    ::testing::Values(MoveCase{"UpFromThird", true, 3, {"A", "C", "B", "D"}, 2},
                      MoveCase{"DownFromSecond", false, 2, {"A", "C", "B", "D"}, 3},
                      MoveCase{"DownFromSecondToLast", false, 3, {"A", "B", "D", "C"}, 4},
                      MoveCase{"UpFromFirstChangesNothing", true, 1, {"A", "B", "C", "D"}, 1},
                      MoveCase{"DownFromLastChangesNothing", false, 4, {"A", "B", "C", "D"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveButtons, WithoutSelectionOrEntriesChangeNothing)
{
    ListHarness harness;
    harness.click(harness.pushButton5);
    harness.click(harness.pushButton6);
    ListHarness::fill(harness.listView1, ABCD);
    harness.click(harness.pushButton5);
    harness.click(harness.pushButton6);
    EXPECT_EQ(ListHarness::entries(harness.listView1), ABCD);
    EXPECT_TRUE(harness.interaction.messages.empty());
}

TEST(MoveButtons, MovedEntryIsScrolledIntoView)
{
    ListHarness harness;
    ListHarness::fill(harness.listView1, numberedEntries(60));
    ListHarness::select(harness.listView1, 2);
    harness.listView1->scrollToBottom();

    harness.click(harness.pushButton5);

    const QRect shown = harness.listView1->visualItemRect(harness.listView1->topLevelItem(0));
    EXPECT_TRUE(harness.listView1->viewport()->rect().contains(shown)) << "entry 1 not in view";
}

// Each way of removing or clearing, done on lists A, B, C (selected B) and master M.
struct RemovalCase {
    const char* name;
    std::function<void(ListHarness&)> act;
    QStringList expectedList1;
    QStringList expectedList2;
};

void PrintTo(const RemovalCase& row, std::ostream* out)
{
    *out << row.name;
}

void pressKey(QWidget* list, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    list->setFocus();
    QTest::keyClick(list, key, modifiers);
}

void doubleClick(QTreeWidget* list, QPoint at)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

const std::vector<RemovalCase>& removalCases()
{
    static const std::vector<RemovalCase> cases{
        {"DoubleClickList1", [](ListHarness& h) { doubleClick(h.listView1, ListHarness::entryCentre(h.listView1, 2)); },
         {"A", "C"}, {"M"}},
        {"DoubleClickBelowEntriesRemovesSelected",
         [](ListHarness& h) { doubleClick(h.listView1, QPoint(20, h.listView1->viewport()->height() - 5)); },
         {"A", "C"}, {"M"}},
        {"DoubleClickMaster", [](ListHarness& h) { doubleClick(h.listView2, ListHarness::entryCentre(h.listView2, 1)); },
         {"A", "B", "C"}, {}},
        {"Delete", [](ListHarness& h) { pressKey(h.listView1, Qt::Key_Delete); }, {"A", "C"}, {"M"}},
        {"ShiftDelete", [](ListHarness& h) { pressKey(h.listView1, Qt::Key_Delete, Qt::ShiftModifier); }, {"A", "C"}, {"M"}},
        {"CtrlDelete", [](ListHarness& h) { pressKey(h.listView1, Qt::Key_Delete, Qt::ControlModifier); }, {"A", "C"}, {"M"}},
        {"DeleteOnMaster", [](ListHarness& h) { pressKey(h.listView2, Qt::Key_Delete); }, {"A", "B", "C"}, {}},
        {"BackspaceRemovesNothing", [](ListHarness& h) { pressKey(h.listView1, Qt::Key_Backspace); }, {"A", "B", "C"}, {"M"}},
        {"ClearListKeepsMaster", [](ListHarness& h) { h.click(h.pushButton3); }, {}, {"M"}},
    };
    return cases;
}

class Removal : public ::testing::TestWithParam<RemovalCase> {
protected:
    void SetUp() override
    {
        ListHarness::fill(harness.listView1, {"A", "B", "C"});
        ListHarness::fill(harness.listView2, {"M"});
        ListHarness::select(harness.listView1, 2);
        ListHarness::select(harness.listView2, 1);
    }
    ListHarness harness;
};

TEST_P(Removal, RemovesTheSelectedEntry)
{
    GetParam().act(harness);
    EXPECT_EQ(ListHarness::entries(harness.listView1), GetParam().expectedList1);
    EXPECT_EQ(ListHarness::entries(harness.listView2), GetParam().expectedList2);
}

TEST_P(Removal, DoesNothingWhileBusy)
{
    harness.pointer.setMode(PointerMode::Busy);
    GetParam().act(harness);
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ListHarness::entries(harness.listView2), QStringList{"M"});
}

INSTANTIATE_TEST_SUITE_P(Ways, Removal, ::testing::ValuesIn(removalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveButtons, DoNothingWhileBusy)
{
    ListHarness harness;
    ListHarness::fill(harness.listView1, ABCD);
    ListHarness::select(harness.listView1, 3);
    harness.pointer.setMode(PointerMode::Busy);
    harness.click(harness.pushButton5);
    harness.click(harness.pushButton6);
    EXPECT_EQ(ListHarness::entries(harness.listView1), ABCD);
}

TEST(Removal, WithoutSelectionRemovesNothing)
{
    ListHarness harness;
    ListHarness::fill(harness.listView1, {"A", "B"});
    harness.listView1->clearSelection();
    pressKey(harness.listView1, Qt::Key_Delete);
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"A", "B"}));
}

// The drag to reorder, driven with the mouse on the list's viewport.
class DragReorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ListHarness::fill(harness.listView1, {"A", "B", "C", "D", "E"});
        harness.interaction.cursor = QPoint(10, 330); // a screen row that scrolls nothing
    }
    QWidget* viewport() { return harness.listView1->viewport(); }
    QPoint at(int i) { return ListHarness::entryCentre(harness.listView1, i); }
    void drag(int from, std::initializer_list<int> via, int to) { ListHarness::drag(harness.listView1, from, via, to); }

    ListHarness harness;
};

TEST_F(DragReorder, SlowDragShiftsTheEntriesBetween)
{
    drag(1, {2, 3}, 4);

    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(ListHarness::selectedPosition(harness.listView1), 4);
}

TEST_F(DragReorder, JumpExchangesOnlyTheTwoTexts)
{
    drag(1, {}, 4);

    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"D", "B", "C", "A", "E"}));
    EXPECT_EQ(ListHarness::selectedPosition(harness.listView1), 4);
}

TEST_F(DragReorder, MovesWithoutAPressChangeNothing)
{
    QTest::mouseMove(viewport(), at(1));
    QTest::mouseMove(viewport(), at(3));
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"A", "B", "C", "D", "E"}));
}

TEST_F(DragReorder, OntoAnEntryWithTheSameTextChangesNothing)
{
    harness.listView1->topLevelItem(2)->setText(0, QStringLiteral("A"));
    drag(1, {}, 3);
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"A", "B", "A", "D", "E"}));
}

TEST_F(DragReorder, DraggedEntryRemovedMidDragStopsTheDrag)
{
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at(1));
    // While the button is held the entry leaves the list (as a yield of a scan might allow).
    delete harness.listView1->takeTopLevelItem(0);
    harness.listView1->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"Z"}));
    QTest::mouseMove(viewport(), at(3));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(3));
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"Z", "B", "C", "D", "E"}));
}

TEST_F(DragReorder, WorksWhileBusyAndDoesNotTouchTheBusyPointer)
{
    harness.pointer.setMode(PointerMode::Busy);
    drag(2, {}, 1);
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"B", "A", "C", "D", "E"}));
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Busy);
}

TEST_F(DragReorder, MoveSetsTheDefaultPointerWhenNotBusy)
{
    harness.pointer.setMode(PointerMode::Custom);
    QTest::mouseMove(viewport(), at(2));
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Default);
}

TEST_F(DragReorder, WithoutDragIconTheClickStillSetsTheDraggedEntry)
{
    // The harness has no program folder, so drag.ico is missing.
    drag(2, {}, 3);
    EXPECT_EQ(ListHarness::entries(harness.listView1), (QStringList{"A", "C", "B", "D", "E"}));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(DragPointer, ShownFromTheClickUntilTheRelease)
{
    ListHarness harness(QString::fromUtf8(TESSOLVANE_TEST_PROGRAM_FOLDER));
    ListHarness::fill(harness.listView1, {"A", "B"});
    QWidget* viewport = harness.listView1->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, ListHarness::entryCentre(harness.listView1, 1));
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, ListHarness::entryCentre(harness.listView1, 1));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    // From then on the list shows the window's pointer again, the busy one during a scan too.
    harness.listView1->window()->setCursor(Qt::WaitCursor);
    EXPECT_EQ(viewport->cursor().shape(), Qt::WaitCursor);
}

// The pointer's screen row decides whether the neighbour of the new place is scrolled in.
struct ScrollCase {
    const char* name;
    int screenRow;
    bool towardsEnd; // drag from the last visible entry one down, else from the first one up
    bool neighbourShown;
};

void PrintTo(const ScrollCase& row, std::ostream* out)
{
    *out << row.name;
}

class DragScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(DragScroll, FollowsTheScreenRow)
{
    const ScrollCase& c = GetParam();
    ListHarness harness;
    ListHarness::fill(harness.listView1, numberedEntries(60));
    QTreeWidget* list = harness.listView1;
    list->scrollToItem(list->topLevelItem(29), QAbstractItemView::PositionAtTop);
    QWidget* viewport = list->viewport();
    QTreeWidgetItem* firstShown = list->itemAt(QPoint(5, 2));
    const int first = list->indexOfTopLevelItem(firstShown) + 1;
    int last = first;
    while (last < 60 && viewport->rect().contains(list->visualItemRect(list->topLevelItem(last))))
        ++last;
    // Drag between the two entries at one edge of the view: from inside onto the edge entry.
    const int from = c.towardsEnd ? last - 1 : first + 1;
    const int onto = c.towardsEnd ? last : first;
    const int neighbour = c.towardsEnd ? last + 1 : first - 1;
    harness.interaction.cursor = QPoint(10, c.screenRow);

    ListHarness::drag(list, from, {}, onto);

    ASSERT_EQ(list->topLevelItem(onto - 1)->text(0), QStringLiteral("entry %1").arg(from));
    const QRect neighbourRect = list->visualItemRect(list->topLevelItem(neighbour - 1));
    EXPECT_EQ(viewport->rect().contains(neighbourRect), c.neighbourShown);
}

INSTANTIATE_TEST_SUITE_P(Rows, DragScroll,
                         ::testing::Values(ScrollCase{"Row304ScrollsUp", 304, false, true},
                                           ScrollCase{"Row305DoesNotScrollUp", 305, false, false},
                                           ScrollCase{"Row364DoesNotScrollDown", 364, true, false},
                                           ScrollCase{"Row365ScrollsDown", 365, true, true},
                                           ScrollCase{"HighRowNeverScrollsDown", 100, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessolvane::lists
