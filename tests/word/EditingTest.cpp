// The editing rules of the selection on documents made by python-docx: Find, MoveRight,
// InsertBreak and TypeBackspace, and what the paragraphs look like afterwards.

#include "WordTestSupport.h"

#include "word/WordError.h"
#include "word/Launchers.h"
#include "word/WordInstance.h"

#include <gtest/gtest.h>

using namespace word;
using wordtest::fixture;

namespace {

struct FindCase {
    const char* name;
    std::vector<std::string> needles; // executed one after the other; the last one is checked
    bool found;
    std::string selected; // the selection's text after the last Execute
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindRules : public ::testing::TestWithParam<FindCase> {
protected:
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard};
};

TEST_P(FindRules, FindsAsTheWordProcessorDoes)
{
    const FindCase& c = GetParam();
    auto word = launcher.start();
    word->documents().Open(fixture("find.docx"));
    bool found = false;
    for (const std::string& needle : c.needles) {
        word->selection().find().setText(needle);
        found = word->selection().find().Execute();
    }
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(word->selection().text(), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Word, FindRules,
    ::testing::Values(
        FindCase{"ignores_letter_case", {"HELLO WORLD"}, true, "helLO world"},
        FindCase{"matches_across_runs", {"lo wor"}, true, "LO wor"},
        FindCase{"starts_at_the_selection", {"hello world", "hello world"}, true, "hello world"},
        FindCase{"never_across_a_paragraph_mark", {"MARKER"}, false, ""},
        FindCase{"searches_nested_table_cells_in_reading_order", {"needle"}, true, "NEEDLE"},
        FindCase{"continues_after_the_table", {"needle", "needle"}, true, "needle"},
        FindCase{"not_found_keeps_the_selection", {"twice", "no such text"}, false, "twice"},
        FindCase{"empty_text_finds_nothing", {""}, false, ""}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

class Editing : public ::testing::Test {
protected:
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard};
    wordtest::ScratchFolder scratch;

    std::vector<std::string> paragraphsAfterSaving(WordInstance& word)
    {
        const std::string path = scratch.file("edited.docx");
        word.activeDocument().SaveAs(path);
        return wordtest::linesStartingWith(wordtest::readWithPythonDocx(path, true), "P|");
    }
};

TEST_F(Editing, MoveRightCollapsesAFoundMarkerToItsEnd)
{
    auto word = launcher.start();
    word->documents().Open(fixture("breaks.docx"));
    word->selection().find().setText("page");
    ASSERT_TRUE(word->selection().find().Execute());
    word->selection().MoveRight(UnitCharacter, 1);
    EXPECT_EQ(word->selection().text(), "");
    word->selection().InsertBreak(BreakPage);
    EXPECT_EQ(paragraphsAfterSaving(*word),
              (std::vector<std::string>{"P|Normal|First page{}<PB>{} text{}<PB>{}", "P|Normal|Second paragraph{}"}));
}

TEST_F(Editing, BreakThenBackspaceAtTheEndLeavesTheDocumentAsItWas)
{
    auto word = launcher.start();
    word->documents().Open(fixture("alpha.docx"));
    const std::string before = word->activeDocument().range()->text();
    word->selection().EndKey(UnitStory, 0);
    word->selection().InsertBreak(BreakPage);
    EXPECT_EQ(word->activeDocument().range()->text(), "Alpha heading\rAlpha first bold paragraph.\rAlpha last paragraph.\f\r");
    word->selection().EndKey(UnitStory);
    word->selection().TypeBackspace();
    EXPECT_EQ(word->activeDocument().range()->text(), before);
}

TEST_F(Editing, BackspaceJoinsParagraphsAndDeletesAPageBreakAsOneCharacter)
{
    auto word = launcher.start();
    word->documents().Open(fixture("breaks.docx"));
    word->selection().find().setText("text");
    ASSERT_TRUE(word->selection().find().Execute());
    word->selection().MoveRight(UnitCharacter, 3); // collapse, over the break, to the next paragraph
    word->selection().TypeBackspace();            // joins the paragraphs
    EXPECT_EQ(word->activeDocument().range()->text(), "First page text\fSecond paragraph\r");
    word->selection().TypeBackspace(); // the page break
    word->selection().TypeBackspace(); // the "t" of "text"
    EXPECT_EQ(paragraphsAfterSaving(*word), (std::vector<std::string>{"P|Normal|First page tex{}Second paragraph{}"}));
}

// The table's section ends with the paragraph that follows it; the pasted document starts a
// section of its own.
TEST_F(Editing, PastingAfterABodyThatEndsWithATableAddsTheParagraphItNeeds)
{
    {
        auto source = launcher.start();
        source->documents().Open(fixture("breaks.docx")).range()->Copy();
        source->Quit();
    }
    auto word = launcher.start();
    word->documents().Open(fixture("table_only.docx"));
    word->selection().EndKey(UnitStory, 0);
    word->selection().PasteAndFormat(0);
    const std::string path = scratch.file("after_table.docx");
    word->activeDocument().SaveAs(path);
    const auto lines = wordtest::readWithPythonDocx(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"T|1x1|only a table", "P|Normal|", "P|Normal|First page text<PB>",
                                        "P|Normal|Second paragraph"}));
}

TEST_F(Editing, BackspaceAtTheStartOfTheDocumentDoesNothing)
{
    auto word = launcher.start();
    word->documents().Open(fixture("alpha.docx"));
    const std::string before = word->activeDocument().range()->text();
    word->selection().TypeBackspace();
    EXPECT_EQ(word->activeDocument().range()->text(), before);
}

TEST_F(Editing, UnsupportedArgumentsFailWithAClearMessage)
{
    auto word = launcher.start();
    word->documents().Open(fixture("alpha.docx"));
    EXPECT_THROW(word->selection().InsertBreak(6), WordError);
    EXPECT_THROW(word->selection().EndKey(5, 0), WordError);
    EXPECT_THROW(word->activeDocument().pageSetup().setOrientation(static_cast<Orientation>(2)), WordError);
}

TEST_F(Editing, PasteWithAnEmptyClipboardFails)
{
    auto word = launcher.start();
    word->documents().Add();
    try {
        word->selection().PasteAndFormat(0);
        FAIL() << "pasted nothing";
    } catch (const WordError& e) {
        EXPECT_NE(std::string(e.what()).find("nothing to paste"), std::string::npos) << e.what();
    }
}

TEST_F(Editing, PlainTextOnTheClipboardPastesAsParagraphs)
{
    clipboard.setContent(ClipboardContent{nullptr, "first line\nsecond line", ""});
    auto word = launcher.start();
    word->documents().Open(fixture("breaks.docx"));
    word->selection().find().setText("page");
    ASSERT_TRUE(word->selection().find().Execute());
    word->selection().MoveRight(UnitCharacter, 1);
    word->selection().Paste();
    EXPECT_EQ(word->activeDocument().range()->text(),
              "First page\rfirst line\rsecond line\r text\f\rSecond paragraph\r");
}

TEST_F(Editing, OrientationSwapsPageSizeAndMarginsInEverySection)
{
    auto word = launcher.start();
    word->documents().Open(fixture("two_sections.docx"));
    word->activeDocument().pageSetup().setOrientation(Orientation::Landscape);
    EXPECT_EQ(word->activeDocument().pageSetup().orientation(), Orientation::Landscape);
    const std::string path = scratch.file("landscape.docx");
    word->activeDocument().SaveAs(path);
    EXPECT_EQ(wordtest::linesStartingWith(wordtest::readWithPythonDocx(path), "S|"),
              (std::vector<std::string>{"S|landscape|15840x12240|nextPage", "S|landscape|15840x12240|nextPage"}));
}

} // namespace
