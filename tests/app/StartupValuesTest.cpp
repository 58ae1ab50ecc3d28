#include "QtPrinting.h"
#include "app/form/StartupValues.h"
#include "shell/ApplicationTitle.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <optional>
#include <stdexcept>

namespace tessolvane {
namespace {

struct IntegerCase {
    const char* name;
    const char* text;
    std::optional<int> expected; // none: the conversion fails
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const IntegerCase& row, std::ostream* out)
{
    *out << row.name;
}


class Integer16Cases : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(Integer16Cases, AcceptsNumericTextOnly)
{
    const IntegerCase& c = GetParam();
    if (c.expected)
        EXPECT_EQ(toInteger16(c.text), *c.expected);
    else
        EXPECT_ANY_THROW(toInteger16(c.text));
}

INSTANTIATE_TEST_SUITE_P(StartupValues, Integer16Cases,
                         ::testing::Values(IntegerCase{"Zero", "0", 0}, IntegerCase{"One", "1", 1},
                                           IntegerCase{"Blanks", " 1 ", 1}, IntegerCase{"Negative", "-3", -3},
                                           IntegerCase{"HalfRoundsToEvenDown", "2.5", 2},
                                           IntegerCase{"HalfRoundsToEvenUp", "1.5", 2},
                                           IntegerCase{"Largest", "32767", 32767},
                                           IntegerCase{"TooLarge", "32768", std::nullopt},
                                           IntegerCase{"Letters", "abc", std::nullopt},
                                           IntegerCase{"Empty", "", std::nullopt},
                                           IntegerCase{"Word", "True", std::nullopt},
                                           IntegerCase{"Infinity", "inf", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupValues, Integer16FailureTexts)
{
    try {
        toInteger16("abc");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Type mismatch");
    }
    try {
        toInteger16("40000");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Overflow");
    }
}

struct BooleanCase {
    const char* name;
    const char* text;
    std::optional<bool> expected;
};

void PrintTo(const BooleanCase& row, std::ostream* out)
{
    *out << row.name;
}


class BooleanCases : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(BooleanCases, AcceptsTheWordsAndNumericText)
{
    const BooleanCase& c = GetParam();
    if (c.expected)
        EXPECT_EQ(toBoolean(c.text), *c.expected);
    else
        EXPECT_THROW(toBoolean(c.text), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(StartupValues, BooleanCases,
                         ::testing::Values(BooleanCase{"True", "True", true}, BooleanCase{"False", "False", false},
                                           BooleanCase{"LowerCase", "true", true}, BooleanCase{"One", "1", true},
                                           BooleanCase{"Zero", "0", false}, BooleanCase{"MinusOne", "-1", true},
                                           BooleanCase{"Fraction", "0.5", true},
                                           BooleanCase{"Letters", "abc", std::nullopt},
                                           BooleanCase{"Empty", "", std::nullopt},
                                           BooleanCase{"Yes", "Yes", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupValues, CheckValueTakesZeroOneTwoAndRefusesTheRest)
{
    QCheckBox box;
    setCheckValue(box, 1);
    EXPECT_EQ(checkValue(box), 1);
    setCheckValue(box, 2);
    EXPECT_EQ(checkValue(box), 2);
    setCheckValue(box, 0);
    EXPECT_EQ(checkValue(box), 0);
    EXPECT_THROW(setCheckValue(box, 3), std::invalid_argument);
    EXPECT_THROW(setCheckValue(box, -1), std::invalid_argument);
    EXPECT_EQ(checkValue(box), 0);
}

TEST(StartupValues, ClearingTheSelectedOptionLeavesNoneSelected)
{
    QWidget frame;
    auto* portrait = new QRadioButton("Portrait", &frame);
    auto* landscape = new QRadioButton("Landscape", &frame);
    portrait->setChecked(true);

    setOptionValue(*portrait, false);
    EXPECT_FALSE(portrait->isChecked());
    EXPECT_FALSE(landscape->isChecked());

    setOptionValue(*landscape, true);
    setOptionValue(*portrait, true);
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_FALSE(landscape->isChecked()) << "selecting one button still clears the other";
}

struct TitleCase {
    const char* name;
    const char* product;
    const char* title;
};

void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}


class ApplicationTitleCases : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleCases, CutsWholeWordsUntilFortyCharactersFit)
{
    EXPECT_EQ(applicationTitleFor(GetParam().product), QString(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    ApplicationTitle, ApplicationTitleCases,
    ::testing::Values(TitleCase{"ProductName", "Tessolvane", "Tessolvane"},
                      TitleCase{"ExactlyForty", "Tessolvane Inserts Many Documents In One", "Tessolvane Inserts Many Documents In One"},
                      TitleCase{"FortyOneLosesLastWord", "Tessolvane Inserts Many Documents In Ones",
                                "Tessolvane Inserts Many Documents In"},
                      TitleCase{"SeveralWordsGo", "Tessolvane Inserts Many Documents Into One Master Document",
                                "Tessolvane Inserts Many Documents Into"},
                      TitleCase{"CutAtSpaceRightAfterForty", "Tessolvane Inserts Many Documents In OneX Y",
                                "Tessolvane Inserts Many Documents In"},
                      TitleCase{"NoSpaceUsedWhole", "TessolvaneInsertsManyDocumentsIntoOneMasterDocument",
                                "TessolvaneInsertsManyDocumentsIntoOneMasterDocument"},
                      TitleCase{"LongFirstWordAfterCutsUsedWhole", "TessolvaneInsertsManyDocumentsIntoOneMaster Doc",
                                "TessolvaneInsertsManyDocumentsIntoOneMaster"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessolvane
