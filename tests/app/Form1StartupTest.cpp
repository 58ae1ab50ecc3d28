#include "FormFixture.h"

#include <ostream>
#include "shell/ApplicationTitle.h"
#include "shell/ProcedureGuard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <stdexcept>

namespace tessolvane::test {
namespace {

using FormLoad = FormFixture;

TEST_F(FormLoad, FreshStoreGivesDesignOptionsAnEmptyMarkerAndOneSampleList)
{
    Form1& window = form();
    window.Form_Load();

    EXPECT_TRUE(interaction.messages.empty());
    EXPECT_EQ(window.check3()->checkState(), Qt::Unchecked);
    EXPECT_TRUE(window.option1()->isChecked());
    EXPECT_FALSE(window.option2()->isChecked());
    EXPECT_EQ(window.text1()->text(), QString());
    EXPECT_EQ(sampleListsMade, 1);
    // Only the marker differs from the design state ("Text1"), so only it is written back.
    EXPECT_EQ(writes, (QStringList{"Snapshot=scrambled", "Text1="}));
    EXPECT_EQ(wordCheckedAfter, writes) << "the Word check is the last step";
    EXPECT_EQ(applicationTitle(), QString("Tessolvane"));
}

TEST_F(FormLoad, StoredSampleListIsNotMadeAgain)
{
    stored("Snapshot", "kept");
    form().Form_Load();
    EXPECT_EQ(sampleListsMade, 0);
}

TEST_F(FormLoad, SampleListThatStoresNothingIsTriedAgainAt124)
{
    makeSampleList = nullptr;
    form().Form_Load();
    EXPECT_EQ(sampleListsMade, 2);
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(FormLoad, FailingSampleListIsReportedAt108And124AndStartUpGoesOn)
{
    makeSampleList = [](SettingsStore&) { throw std::runtime_error("Path not found"); };
    stored("Text1", "##");
    form().Form_Load();

    EXPECT_EQ(reportedLines(), (QList<int>{108, 124}));
    EXPECT_TRUE(interaction.messages[0].text.startsWith("Path not found\r\nin Pelagrin2021/08/31.Form1.Form_Load at line 108\r\r"));
    EXPECT_EQ(form().text1()->text(), QString("##"));
}

struct HomePageCase {
    const char* name;
    int draw;
    QStringList opened;
};

void PrintTo(const HomePageCase& row, std::ostream* out)
{
    *out << row.name;
}

class HomePage : public FormFixture, public ::testing::WithParamInterface<HomePageCase> {};

TEST_P(HomePage, OpensOnlyWhenTheDrawIsSeven)
{
    draw = GetParam().draw;
    form().Form_Load();
    EXPECT_EQ(interaction.shellOpened, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    FormLoad, HomePage,
    ::testing::Values(HomePageCase{"OpensOnSeven", 7, {QString::fromLatin1(HomePageAddress)}},
                      HomePageCase{"StaysClosedOnOtherDraws", 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HomePageDraw, ClockSeededDrawStaysWithinOneToHundred)
{
    for (int i = 0; i < 200; ++i) {
        const int n = drawOneToHundredFromClock();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 100);
    }
}

struct StoredOptionsCase {
    const char* name;
    const char* check3;
    const char* option1;
    const char* option2;
    QList<int> reportedLines;
    Qt::CheckState check;
    bool portrait;
    bool landscape;
    QStringList writes; // besides Text1, which always differs from the design text
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const StoredOptionsCase& row, std::ostream* out)
{
    *out << row.name;
}


class StoredOptions : public FormFixture, public ::testing::WithParamInterface<StoredOptionsCase> {};

TEST_P(StoredOptions, AreRestoredReportedAndWrittenBack)
{
    const StoredOptionsCase& c = GetParam();
    stored("Snapshot", "kept");
    stored("Check3", c.check3);
    stored("Option1", c.option1);
    stored("Option2", c.option2);
    stored("Text1", "Text1");
    Form1& window = form();
    window.Form_Load();

    EXPECT_EQ(reportedLines(), c.reportedLines);
    EXPECT_EQ(window.check3()->checkState(), c.check);
    EXPECT_EQ(window.option1()->isChecked(), c.portrait);
    EXPECT_EQ(window.option2()->isChecked(), c.landscape);
    EXPECT_EQ(writes, c.writes);
}

INSTANTIATE_TEST_SUITE_P(
    FormLoad, StoredOptions,
    ::testing::Values(
        StoredOptionsCase{"Defaults", "0", "True", "False", {}, Qt::Unchecked, true, false, {}},
        StoredOptionsCase{"TickedAndLandscape", "1", "False", "True", {}, Qt::Checked, false, true,
                          {"Check3=1", "Option1=False", "Option2=True"}},
        StoredOptionsCase{"NumericBooleans", "0", "0", "-1", {}, Qt::Unchecked, false, true, {"Option1=False", "Option2=True"}},
        StoredOptionsCase{"BothFalseSelectsNeither", "0", "False", "False", {}, Qt::Unchecked, false, false, {}},
        StoredOptionsCase{"LettersInCheck3", "abc", "True", "False", {136}, Qt::Unchecked, true, false, {}},
        StoredOptionsCase{"Check3OutOfRange", "7", "False", "True", {136}, Qt::Unchecked, false, true,
                          {"Option1=False", "Option2=True"}},
        StoredOptionsCase{"WrongTypedOption1", "1", "Portrait", "False", {138}, Qt::Checked, true, false, {"Check3=1"}},
        StoredOptionsCase{"WrongTypedOption2", "0", "False", "yes", {140}, Qt::Unchecked, false, false, {}},
        StoredOptionsCase{"EverythingWrong", "x", "y", "z", {136, 138, 140}, Qt::Unchecked, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormLoad, Check3FailureReportNamesTheConversionAndStatement136)
{
    stored("Check3", "abc");
    form().Form_Load();
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              QStringLiteral("Type mismatch\r\nin Pelagrin2021/08/31.Form1.Form_Load at line 136\r\r"
                             "Please email screenshot of this message to ")
                  + QString::fromLatin1(SupportEmailAddress));
}

TEST_F(FormLoad, FailingWordCheckIsReportedAt144)
{
    failWordCheck = true;
    form().Form_Load();
    EXPECT_EQ(reportedLines(), QList<int>{144});
}

using OptionHandlers = FormFixture;

TEST_F(OptionHandlers, ClickingLandscapeThenPortraitWritesBothKeysPortraitFirst)
{
    Form1& window = loadedAfterAnEarlierRun();

    QTest::mouseClick(window.option2(), Qt::LeftButton);
    EXPECT_EQ(writes, (QStringList{"Option1=False", "Option2=True"}));
    writes.clear();
    QTest::mouseClick(window.option1(), Qt::LeftButton);
    EXPECT_EQ(writes, (QStringList{"Option1=True", "Option2=False"}));
    EXPECT_EQ(settings.read("Option1", "1"), QString("True"));
    EXPECT_EQ(settings.read("Option2", "0"), QString("False"));
}

TEST_F(OptionHandlers, Check3StoresZeroAndOne)
{
    Form1& window = loadedAfterAnEarlierRun();

    QTest::mouseClick(window.check3(), Qt::LeftButton);
    QTest::mouseClick(window.check3(), Qt::LeftButton);
    EXPECT_EQ(writes, (QStringList{"Check3=1", "Check3=0"}));
}

TEST_F(OptionHandlers, GreyedCheck3RestoredFromTheStoreBecomesTwoStateOnClick)
{
    stored("Snapshot", "kept");
    stored("Check3", "2");
    Form1& window = form();
    window.Form_Load();
    EXPECT_EQ(writes, (QStringList{"Check3=2", "Text1="}));
    writes.clear();

    QTest::mouseClick(window.check3(), Qt::LeftButton);
    QTest::mouseClick(window.check3(), Qt::LeftButton);
    EXPECT_EQ(writes, (QStringList{"Check3=1", "Check3=0"}));
}

TEST_F(OptionHandlers, TypingWritesTheWholeTextAtEveryKeystroke)
{
    Form1& window = loadedAfterAnEarlierRun();

    QTest::keyClicks(window.text1(), "abc");
    EXPECT_EQ(writes, (QStringList{"Text1=a", "Text1=ab", "Text1=abc"}));
    window.text1()->clear();
    EXPECT_EQ(settings.read("Text1", "unset"), QString());
}

TEST_F(OptionHandlers, UnwritableStoreIsToldToTheUserNotCrashed)
{
    Form1& window = loadedAfterAnEarlierRun();
    QFile::remove(settings.fileName());
    QDir().mkpath(settings.fileName()); // a folder where the file must go: writes fail

    QTest::mouseClick(window.check3(), Qt::LeftButton);
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_TRUE(interaction.messages[0].text.contains("Check3"));
    EXPECT_EQ(interaction.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(window.check3()->isChecked());
}

using FormUnload = FormFixture;

TEST_F(FormUnload, ClosingEndsTheProgramWithoutAQuestion)
{
    Form1& window = form();
    window.Form_Load();
    window.listView1()->addTopLevelItem(new QTreeWidgetItem(QStringList{"/d/a.docx"}));
    window.show();
    const int messagesBefore = int(interaction.messages.size());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(int(interaction.messages.size()), messagesBefore);
}

} // namespace
} // namespace tessolvane::test
