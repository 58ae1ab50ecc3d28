#include "FormFixture.h"
#include "ListEntries.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <ostream>

namespace tessolvane::test {
namespace {

// What a click left behind.
struct Observed {
    const ScriptedInteraction& interaction;
    int startInsertingClicks;
    Form1& window;
};

// Each button must reach its own handler: the check tells the handlers apart.
struct ButtonCase {
    const char* name;
    std::function<QPushButton*(Form1&)> button;
    std::function<void(const Observed&)> check;
};

void PrintTo(const ButtonCase& row, std::ostream* out)
{
    *out << row.name;
}

class Form1Buttons : public FormFixture, public ::testing::WithParamInterface<ButtonCase> {
protected:
    void SetUp() override
    {
        Form1& window = loadedAfterAnEarlierRun();
        window.show();
        fill(window.listView1(), {"/d/a.docx", "/d/b.docx", "/d/c.docx"});
        QTreeWidgetItem* middle = window.listView1()->topLevelItem(1);
        window.listView1()->setCurrentItem(middle);
        middle->setSelected(true);
    }
};

TEST_P(Form1Buttons, ClickReachesItsHandler)
{
    Form1& window = form();
    QTest::mouseClick(GetParam().button(window), Qt::LeftButton);
    GetParam().check(Observed{interaction, startInsertingClicks, window});
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Form1Buttons,
    ::testing::Values(
        ButtonCase{"AddFilesOpensMultiSelectDialog", [](Form1& w) { return w.pushButton1(); },
                   [](const Observed& o) {
                       auto& d = o.interaction.dialogs;
                       ASSERT_EQ(d.size(), 1u);
                       EXPECT_TRUE(d[0].multiSelect());
                   }},
        ButtonCase{"StartInsertingCallsTheEngine", [](Form1& w) { return w.pushButton2(); },
                   [](const Observed& o) { EXPECT_EQ(o.startInsertingClicks, 1); }},
        ButtonCase{"ClearListEmptiesIt", [](Form1& w) { return w.pushButton3(); },
                   [](const Observed& o) { EXPECT_EQ(o.window.listView1()->topLevelItemCount(), 0); }},
        ButtonCase{"AddFolderAsksForTheExtension", [](Form1& w) { return w.pushButton4(); },
                   [](const Observed& o) { EXPECT_EQ(o.interaction.inputBoxes.size(), 1u); }},
        ButtonCase{"MoveUp", [](Form1& w) { return w.pushButton5(); },
                   [](const Observed& o) {
                       EXPECT_EQ(entries(o.window.listView1()), (QStringList{"/d/b.docx", "/d/a.docx", "/d/c.docx"}));
                   }},
        ButtonCase{"MoveDown", [](Form1& w) { return w.pushButton6(); },
                   [](const Observed& o) {
                       EXPECT_EQ(entries(o.window.listView1()), (QStringList{"/d/a.docx", "/d/c.docx", "/d/b.docx"}));
                   }},
        ButtonCase{"SelectMasterOpensSingleDialog", [](Form1& w) { return w.pushButton7(); },
                   [](const Observed& o) {
                       auto& d = o.interaction.dialogs;
                       ASSERT_EQ(d.size(), 1u);
                       EXPECT_FALSE(d[0].multiSelect());
                   }},
        ButtonCase{"LoadSamplesOffersTheSamplesFolder", [](Form1& w) { return w.pushButton8(); },
                   [](const Observed& o) {
                       auto& m = o.interaction.messages;
                       ASSERT_FALSE(m.empty());
                       EXPECT_EQ(m.back().buttons, MessageButtons::YesNo);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessolvane::test
