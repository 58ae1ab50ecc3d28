#include "ScriptedInteraction.h"
#include "shell/ProcedureGuard.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tessolvane {
namespace {

TEST(ErrorReport, LocationRunsTheProjectWordIntoTheDateAndEndsWithABlank)
{
    EXPECT_EQ(procedureLocation("Pelagrin", "Form1", "Form_Load"), QString("in Pelagrin2021/08/31.Form1.Form_Load "));
    EXPECT_EQ(procedureLocation("Corvantle", "AddFolder", "GetSubDirectories2016"),
              QString("in Corvantle2021/08/31.AddFolder.GetSubDirectories2016 "));
}

TEST(ErrorReport, TextHasCrLfAfterTheDescriptionAndTwoBareCrsBeforeTheRequest)
{
    const QString expected = QStringLiteral("Overflow\r\nin Pelagrin2021/08/31.Form1.PushButton2_Click at line 144\r\r"
                                            "Please email screenshot of this message to ")
        + QString::fromLatin1(SupportEmailAddress);
    EXPECT_EQ(errorReportText("Overflow", "in Pelagrin2021/08/31.Form1.PushButton2_Click ", 144), expected);
}

TEST(ErrorReport, EmptyDescriptionStartsWithTheLineBreak)
{
    const QString text = errorReportText(QString(), "in Pelagrin2021/08/31.Form1.Form_Load ", 100);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nin Pelagrin2021/08/31.Form1.Form_Load at line 100\r\rPlease")));
}

TEST(ErrorReport, IsAnOkOnlyExclamationBoxCaptionedApplicationError)
{
    test::ScriptedInteraction interaction;
    showErrorReport(interaction, "Type mismatch", "in Pelagrin2021/08/31.Form1.Form_Load ", 136);
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].caption, QString("Application Error"));
    EXPECT_EQ(interaction.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(interaction.messages[0].icon, MessageIcon::Exclamation);
}

TEST(ProcedureGuard, ReportsEachFailingStepWithItsOwnNumberAndGoesOn)
{
    test::ScriptedInteraction interaction;
    ProcedureGuard guard(interaction, procedureLocation("Pelagrin", "Form1", "Form_Load"));
    bool lastStepRan = false;
    EXPECT_FALSE(guard.step(100, [] { throw std::runtime_error("first"); }));
    EXPECT_FALSE(guard.step(102, [] { throw 42; }));
    EXPECT_TRUE(guard.step(104, [&] { lastStepRan = true; }));

    EXPECT_TRUE(lastStepRan);
    ASSERT_EQ(interaction.messages.size(), 2u);
    EXPECT_TRUE(interaction.messages[0].text.startsWith("first\r\nin Pelagrin2021/08/31.Form1.Form_Load at line 100\r\r"));
    EXPECT_TRUE(interaction.messages[1].text.contains("Form_Load at line 102\r\r"));
}

TEST(ProcedureGuard, FailingConditionIsReportedAndCountsAsHolding)
{
    test::ScriptedInteraction interaction;
    ProcedureGuard guard(interaction, procedureLocation("Pelagrin", "Form1", "PushButton2_Click"));
    EXPECT_TRUE(guard.condition(104, []() -> bool { throw std::runtime_error("count failed"); }));
    EXPECT_FALSE(guard.condition(106, [] { return false; }));
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_TRUE(interaction.messages[0].text.contains("PushButton2_Click at line 104"));
}

} // namespace
} // namespace tessolvane
