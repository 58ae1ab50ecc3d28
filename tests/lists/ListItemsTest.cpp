// The 1-based list operations over a list view and ListContainsText.
#include "ListHarness.h"
#include "lists/ListItems.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessolvane::lists {
namespace {

using test::ListHarness;

class ListItemsTest : public ::testing::Test {
protected:
    QTreeWidget view;
    ListItems list{&view};
};

TEST_F(ListItemsTest, AppendInsertRemoveKeepOneBasedPositions)
{
    list.add(QStringLiteral("A"));
    list.add(QStringLiteral("C"));
    list.insert(2, QStringLiteral("B"));
    list.insert(4, QStringLiteral("D")); // count + 1 appends
    list.add(QStringLiteral("A"));       // duplicates are allowed
    EXPECT_EQ(ListHarness::entries(&view), (QStringList{"A", "B", "C", "D", "A"}));

    list.remove(2);
    EXPECT_EQ(ListHarness::entries(&view), (QStringList{"A", "C", "D", "A"}));
    EXPECT_EQ(list.text(2), "C");
    list.setText(2, QString());
    EXPECT_EQ(list.text(2), "");
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ListItemsTest, SelectionFollowsSelectAndEntriesAreNotEditable)
{
    list.add(QStringLiteral("A"));
    list.add(QStringLiteral("B"));
    EXPECT_EQ(list.selectedIndex(), 0);
    list.select(2);
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(view.currentItem(), view.topLevelItem(1));
    EXPECT_FALSE(view.topLevelItem(0)->flags() & Qt::ItemIsEditable);
}

struct OutOfRangeCase {
    const char* name;
    std::function<void(ListItems&)> operation;
};

void PrintTo(const OutOfRangeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ListItemsOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ListItemsOutOfRange, FailsWithIndexOutOfBoundsAndChangesNothing)
{
    QTreeWidget view;
    ListItems list(&view);
    list.add(QStringLiteral("A"));
    list.add(QStringLiteral("B"));
    try {
        GetParam().operation(list);
        FAIL() << "no failure";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "Index out of bounds");
    }
    EXPECT_EQ(ListHarness::entries(&view), (QStringList{"A", "B"}));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ListItemsOutOfRange,
    ::testing::Values(OutOfRangeCase{"TextZero", [](ListItems& l) { l.text(0); }},
                      OutOfRangeCase{"TextPastEnd", [](ListItems& l) { l.text(3); }},
                      OutOfRangeCase{"InsertPastCountPlusOne", [](ListItems& l) { l.insert(4, "X"); }},
                      OutOfRangeCase{"InsertZero", [](ListItems& l) { l.insert(0, "X"); }},
                      OutOfRangeCase{"RemovePastEnd", [](ListItems& l) { l.remove(3); }},
                      OutOfRangeCase{"SetTextNegative", [](ListItems& l) { l.setText(-1, "X"); }},
                      OutOfRangeCase{"SelectPastEnd", [](ListItems& l) { l.select(3); }},
                      OutOfRangeCase{"EnsureVisibleZero", [](ListItems& l) { l.ensureVisible(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListItemsTest, ReferenceFollowsItsEntryAndEndsWhenItLeaves)
{
    for (const char* text : {"A", "B", "C"})
        list.add(QString::fromLatin1(text));
    const QPersistentModelIndex b = list.reference(2);
    list.insert(1, QStringLiteral("Z"));
    EXPECT_EQ(list.positionOf(b), 3);
    list.remove(3);
    EXPECT_EQ(list.positionOf(b), 0);

    const QPersistentModelIndex c = list.reference(3);
    list.clear();
    EXPECT_EQ(list.positionOf(c), 0);
}

struct ContainsCase {
    const char* name;
    const char* text;
    bool expected;
};

void PrintTo(const ContainsCase& row, std::ostream* out)
{
    *out << row.name;
}

class ListContainsTextCases : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(ListContainsTextCases, ComparesExactly)
{
    QTreeWidget view;
    ListItems list(&view);
    list.add(QStringLiteral("/docs/a.doc"));
    list.add(QStringLiteral("/docs/Ünïcode b.docx"));
    EXPECT_EQ(ListContainsText(list, QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ListContainsTextCases,
    ::testing::Values(ContainsCase{"SamePath", "/docs/a.doc", true},
                      ContainsCase{"SecondEntry", "/docs/Ünïcode b.docx", true},
                      ContainsCase{"OtherLetterCase", "/DOCS/A.DOC", false},
                      ContainsCase{"TrailingSpace", "/docs/a.doc ", false},
                      ContainsCase{"DoubledSeparator", "/docs//a.doc", false},
                      ContainsCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListItemsTest, ContainsOnEmptyListIsFalse)
{
    EXPECT_FALSE(ListContainsText(list, QString()));
    EXPECT_FALSE(ListContainsText(list, QStringLiteral("/a")));
}

TEST(ListItemsGone, OperationsOnADestroyedListFailInsteadOfCrashing)
{
    auto* view = new QTreeWidget;
    ListItems list(view);
    delete view;
    EXPECT_THROW(list.count(), ListViewGone);
    EXPECT_THROW(list.add(QStringLiteral("A")), ListViewGone);
}

} // namespace
} // namespace tessolvane::lists
