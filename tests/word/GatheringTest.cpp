// The surface driven by the insertion run's own procedures (the insertion library): documents
// made by python-docx are gathered into a temporary document one by one through the clipboard,
// and the gathered content is pasted after a marker in a master. Results are read back by
// python-docx and LibreOffice.

#include "WordTestSupport.h"

#include "insertion/InsertionSteps.h"
#include "word/Launchers.h"
#include "word/WordInstance.h"

#include "word/package/Package.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace word;
using wordtest::fixture;

namespace {

class Gathering : public ::testing::Test {
protected:
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard};
    wordtest::ScratchFolder scratch;
    tessolvane::insertion::PlainProcedures procedures;

    // The run's procedures, with plain statements, the given options and documents.
    tessolvane::insertion::InsertionSteps steps(const tessolvane::insertion::InsertOptions& options,
                                                tessolvane::insertion::RunHooks& documents)
    {
        return tessolvane::insertion::InsertionSteps({launcher, clipboard, procedures, options, documents});
    }

    static tessolvane::insertion::FixedOptions options(bool breaks, bool portrait, const std::string& marker = {})
    {
        return {breaks, portrait ? Orientation::Portrait : Orientation::Landscape, marker};
    }

    void copyDocument(const std::string& path)
    {
        const auto none = options(false, true);
        tessolvane::insertion::ListedDocuments nothing({});
        steps(none, nothing).operations().CopyDocumentByFile(path);
    }

    void createWithClipboard(const std::string& path, bool breaks, bool portrait)
    {
        const auto chosen = options(breaks, portrait);
        tessolvane::insertion::ListedDocuments nothing({});
        steps(chosen, nothing).operations().CreateClipboardWithDocumentByFile(path);
    }

    // Gathers the documents into `temp` as the insertion run does.
    void gather(const std::vector<std::string>& documents, const std::string& temp, bool breaks, bool portrait)
    {
        std::vector<std::string> paths;
        for (const std::string& document : documents)
            paths.push_back(fixture(document));
        const auto chosen = options(breaks, portrait);
        tessolvane::insertion::ListedDocuments listed(paths);
        tessolvane::insertion::PlainStatements run;
        steps(chosen, listed).gatherDocuments(run, temp);
    }

    // Copies the temporary document and pastes it after the marker of the master, saved in place.
    void insertIntoMaster(const std::string& master, const std::string& temp, const std::string& marker)
    {
        const auto chosen = options(false, true, marker);
        tessolvane::insertion::ListedDocuments nothing({});
        tessolvane::insertion::PlainStatements run;
        ASSERT_TRUE(steps(chosen, nothing).insertGathered(run, master, temp).markerFound);
    }

    std::string copyOfFixture(const std::string& name)
    {
        const std::string path = scratch.file(name);
        std::filesystem::copy_file(fixture(name), path);
        return path;
    }
};

const std::vector<std::string> kThree = {"alpha.docx", "bravo.docx", "charlie.docx"};

// Each document ends its own section: a page break between two documents is made by the
// section break alone (no page break character stays), and Bravo's table is followed by the
// paragraph that ends its section.
std::vector<std::string> gatheredBlocks()
{
    return {
        "P|Heading 1|Alpha heading",
        "P|Normal|Alpha first bold paragraph.",
        "P|Normal|Alpha last paragraph.",
        "P|Normal|Bravo paragraph before the table.",
        "T|2x2|Bravo cell 00;Bravo cell 01;Bravo cell 10;Bravo cell 11",
        "P|Normal|",
        "P|List Bullet|Charlie item one",
        "P|List Bullet|Charlie item two",
        "P|Normal|Charlie closing paragraph.",
    };
}

// The documents' sections after the first: on the same page without page breaks (same page
// setup), each on a new page with them.
std::string laterStart(bool breaks)
{
    return breaks ? "nextPage" : "continuous";
}

class GatheringWithBreaks : public Gathering, public ::testing::WithParamInterface<bool> {};

TEST_P(GatheringWithBreaks, ThreeDocumentsInOrderWithBreaksBetweenThemOnly)
{
    const bool breaks = GetParam();
    const std::string temp = scratch.file("temp.doc");
    gather(kThree, temp, breaks, true);

    const auto lines = wordtest::readWithPythonDocx(temp);
    EXPECT_EQ(wordtest::linesStartingWith(lines, "P|").size() + wordtest::linesStartingWith(lines, "T|").size(),
              gatheredBlocks().size());
    EXPECT_EQ(wordtest::blockLines(lines), gatheredBlocks());
    const std::string later = "S|portrait|12240x15840|" + laterStart(breaks);
    EXPECT_EQ(wordtest::linesStartingWith(lines, "S|"),
              (std::vector<std::string>{"S|portrait|12240x15840|nextPage", later, later}));
}

TEST_P(GatheringWithBreaks, InsertedAfterASplitMarkerLeavesTheMasterUntouched)
{
    const bool breaks = GetParam();
    const std::string temp = scratch.file("temp.doc");
    const std::string master = copyOfFixture("master.docx");
    gather(kThree, temp, breaks, true);
    insertIntoMaster(master, temp, "[[insert]]");

    std::vector<std::string> expected = {"P|Normal|Introduction of the master.{}",
                                         "P|Normal|Text before the marker [[IN{}SE{b}RT]]{i}"};
    const auto runs = wordtest::readWithPythonDocx(master, true);
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ(runs[0], expected[0]);
    EXPECT_EQ(runs[1], expected[1]);

    const auto lines = wordtest::readWithPythonDocx(master);
    std::vector<std::string> wanted = {"P|Normal|Introduction of the master.", "P|Normal|Text before the marker [[INSERT]]"};
    for (const std::string& line : gatheredBlocks())
        wanted.push_back(line);
    wanted.push_back("P|Normal| text after the marker.");
    wanted.push_back("P|Normal|Closing paragraph of the master.");
    EXPECT_EQ(wordtest::blockLines(lines), wanted);

    // The text after the marker keeps its run's formatting; the bookmark around the marker still
    // opens in the marker's paragraph and closes in the paragraph that continues it.
    const std::size_t afterIndex = wanted.size() - 2;
    ASSERT_GT(runs.size(), afterIndex);
    EXPECT_EQ(runs[afterIndex], "P|Normal| text after the marker.{i}");
    EXPECT_EQ(wordtest::linesStartingWith(lines, "B|"),
              (std::vector<std::string>{"B|around_marker|1|" + std::to_string(afterIndex)}));
    // The master's section is closed before the marker and goes on after the documents; the
    // first document continues on the master's page, which has the same setup.
    const std::string later = "S|portrait|12240x15840|" + laterStart(breaks);
    EXPECT_EQ(wordtest::linesStartingWith(lines, "S|"),
              (std::vector<std::string>{"S|portrait|12240x15840|nextPage", "S|portrait|12240x15840|continuous", later,
                                        later, "S|portrait|12240x15840|continuous"}));

    bool validatorAvailable = false;
    EXPECT_EQ(wordtest::validatorErrors(master, validatorAvailable), std::vector<std::string>{});
    EXPECT_EQ(wordtest::validatorErrors(temp, validatorAvailable), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Word, GatheringWithBreaks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("page_breaks_on") : std::string("page_breaks_off");
                         });

TEST_F(Gathering, LandscapeGatheringGivesLandscapePagesForTheInsertedContentOnly)
{
    const std::string temp = scratch.file("temp.doc");
    const std::string master = copyOfFixture("master.docx");
    gather(kThree, temp, true, false);
    // Every document keeps its own (Letter) page, turned.
    const std::string landscape = "S|landscape|15840x12240|nextPage";
    EXPECT_EQ(wordtest::linesStartingWith(wordtest::readWithPythonDocx(temp), "S|"),
              (std::vector<std::string>{landscape, landscape, landscape}));
    insertIntoMaster(master, temp, "[[INSERT]]");

    const std::string portrait = "S|portrait|12240x15840|nextPage";
    EXPECT_EQ(wordtest::linesStartingWith(wordtest::readWithPythonDocx(master), "S|"),
              (std::vector<std::string>{portrait, landscape, landscape, landscape, portrait}));
    // LibreOffice lays the pages out: the master's own pages stay portrait, the three inserted
    // documents fill three landscape pages.
    EXPECT_EQ(wordtest::pdfPageSizes(master, scratch),
              (std::vector<std::string>{"612x792", "792x612", "792x612", "792x612", "612x792"}));
}

TEST_F(Gathering, MarkerAtTheEndOfTheMasterStillGivesTheInsertedContentItsOwnSection)
{
    const std::string temp = scratch.file("temp.doc");
    const std::string master = copyOfFixture("master_marker_at_end.docx");
    gather({"alpha.docx"}, temp, false, false);
    insertIntoMaster(master, temp, "[[INSERT]]");
    EXPECT_EQ(wordtest::linesStartingWith(wordtest::readWithPythonDocx(master), "S|"),
              (std::vector<std::string>{"S|portrait|12240x15840|nextPage", "S|landscape|15840x12240|nextPage"}));
}

TEST_F(Gathering, DocumentsFromLibreOfficeAndOwnSectionsAreCarried)
{
    const std::string temp = scratch.file("temp.doc");
    gather({"libreoffice.docx", "two_sections.docx"}, temp, false, true);
    const auto lines = wordtest::readWithPythonDocx(temp);
    const std::string text = wordtest::textWithLibreOffice(temp, scratch);
    for (const char* expected : {"LibreOffice paragraph one.", "lo cell", "LibreOffice last.", "Section one portrait.",
                                 "Section two landscape."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
    // Each document keeps its sections: LibreOffice's A4 page; then the other document's
    // portrait Letter section and its landscape one, whose page the chosen portrait turns.
    EXPECT_EQ(wordtest::linesStartingWith(lines, "S|"),
              (std::vector<std::string>{"S|portrait|11906x16838|nextPage", "S|portrait|12240x15840|nextPage",
                                        "S|portrait|12240x15840|nextPage"}));
}

std::string docDefaultsOf(const std::string& path)
{
    auto package = Package::openFile(path);
    const std::string styles = package->relatedPart(package->mainDocumentPart(), reltype::Styles);
    std::ostringstream out;
    package->readXml(styles).document_element().child("w:docDefaults").print(out, "", pugi::format_raw);
    return out.str();
}

TEST_F(Gathering, NewDocumentTakesTheStyleSheetOfTheFirstDocumentPastedIntoIt)
{
    const std::string temp = scratch.file("temp.doc");
    gather({"alpha.docx", "charlie.docx"}, temp, false, true);
    const std::string defaults = docDefaultsOf(temp);
    EXPECT_FALSE(defaults.empty());
    EXPECT_EQ(defaults, docDefaultsOf(fixture("alpha.docx")));
    // The list style's numbering came along: the bullets still resolve.
    auto package = Package::openFile(temp);
    const std::string numbering = package->relatedPart(package->mainDocumentPart(), reltype::Numbering);
    EXPECT_FALSE(numbering.empty());
}

// A first document whose style sheet is malformed: the new document keeps its own styles, the
// fault is reported, and later pastes into it still work.
TEST_F(Gathering, MalformedStyleSheetOfTheFirstDocumentIsNotAdopted)
{
    const std::string broken = scratch.file("broken-styles.docx");
    {
        auto package = Package::openFile(fixture("alpha.docx"));
        const std::string styles = package->relatedPart(package->mainDocumentPart(), reltype::Styles);
        ASSERT_FALSE(styles.empty());
        package->setBytes(styles, "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:style>",
                          package->contentTypes().of(styles));
        package->saveFile(broken);
    }
    const std::string temp = scratch.file("temp.docx");
    copyDocument(broken);
    {
        auto word = launcher.start();
        word->documents().Add();
        word->selection().EndKey(UnitStory, 0);
        word->selection().PasteAndFormat(0);
        // The warning names the document whose content was pasted.
        const std::vector<Warning> warnings = word->activeDocument().warnings();
        EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                               [&](const Warning& w) {
                                   return w.document == broken
                                       && w.text.find("styles of the document could not be read") != std::string::npos;
                               }),
                  warnings.end());
        copyDocument(fixture("charlie.docx"));
        word->selection().PasteAndFormat(0);
        word->activeDocument().SaveAs(temp);
        word->Quit();
    }
    auto gathered = Package::openFile(temp);
    const std::string styles = gathered->relatedPart(gathered->mainDocumentPart(), reltype::Styles);
    ASSERT_FALSE(styles.empty());
    EXPECT_NO_THROW(gathered->readXml(styles));
    const auto blocks = wordtest::linesStartingWith(wordtest::readWithPythonDocx(temp), "P|");
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(),
                            [](const std::string& line) { return line.find("Charlie item one") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(),
                            [](const std::string& line) { return line.find("Alpha heading") != std::string::npos; }),
              1);
}

TEST_F(Gathering, CopyLeavesTheSourceUnchangedAndPutsItsTextOnTheClipboard)
{
    const std::string source = copyOfFixture("alpha.docx");
    const std::string before = wordtest::readFile(source);
    copyDocument(source);
    EXPECT_TRUE(wordtest::readFile(source) == before);
    const auto content = clipboard.content();
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->plainText, "Alpha heading\nAlpha first bold paragraph.\nAlpha last paragraph.\n");
    EXPECT_TRUE(*content->fragmentPackage == before);
}

// What a copy put on the clipboard stays as it was when the copied document changes later:
// the in-process clipboard keeps the document's package itself, not its bytes.
struct LaterEdit {
    const char* name;
    std::function<void(WordInstance&)> edit;
};

void PrintTo(const LaterEdit& edit, std::ostream* out)
{
    *out << edit.name;
}

class CopySnapshot : public Gathering, public ::testing::WithParamInterface<LaterEdit> {
protected:
    // The text of a new document into which the clipboard was pasted.
    std::string pastedText()
    {
        auto word = launcher.start();
        Document& document = word->documents().Add();
        word->selection().PasteAndFormat(0);
        const std::string text = document.range()->text();
        word->Quit();
        return text;
    }

    // The text of the document that the clipboard's bytes hold.
    std::string textOfClipboardBytes()
    {
        const auto content = clipboard.content();
        EXPECT_TRUE(content && content->fragmentPackage);
        if (!content || !content->fragmentPackage)
            return {};
        const std::string path = scratch.file("clipboard.docx");
        wordtest::writeFile(path, *content->fragmentPackage);
        auto word = launcher.start();
        const std::string text = word->documents().Open(path).range()->text();
        word->Quit();
        return text;
    }
};

TEST_P(CopySnapshot, OpenedDocumentChangedAfterTheCopy)
{
    auto word = launcher.start();
    Document& source = word->documents().Open(fixture("alpha.docx"));
    const std::string before = source.range()->text();
    source.range()->Copy();
    GetParam().edit(*word);
    EXPECT_NE(source.range()->text(), before) << "the edit changed nothing";

    EXPECT_EQ(pastedText(), before);
    EXPECT_EQ(textOfClipboardBytes(), before);
    const auto content = clipboard.content();
    ASSERT_TRUE(content && content->fragmentPackage);
    EXPECT_TRUE(*content->fragmentPackage == wordtest::readFile(fixture("alpha.docx")));
    EXPECT_EQ(content->plainText, "Alpha heading\nAlpha first bold paragraph.\nAlpha last paragraph.\n");
    word->Quit();
}

TEST_P(CopySnapshot, GatheredDocumentChangedAfterTheCopy)
{
    copyDocument(fixture("charlie.docx"));
    auto word = launcher.start();
    Document& gathered = word->documents().Add();
    word->selection().EndKey(UnitStory, 0);
    word->selection().PasteAndFormat(0);
    const std::string before = gathered.range()->text();
    gathered.range()->Copy();
    GetParam().edit(*word);
    EXPECT_NE(gathered.range()->text(), before) << "the edit changed nothing";

    EXPECT_EQ(textOfClipboardBytes(), before);
    EXPECT_EQ(pastedText(), before);
    word->Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Word, CopySnapshot,
    ::testing::Values(LaterEdit{"page_break",
                                [](WordInstance& word) {
                                    word.selection().EndKey(UnitStory, 0);
                                    word.selection().InsertBreak(BreakPage);
                                }},
                      LaterEdit{"pasted_into_itself",
                                [](WordInstance& word) {
                                    word.selection().EndKey(UnitStory, 0);
                                    word.selection().PasteAndFormat(0);
                                }},
                      LaterEdit{"backspace_at_the_end",
                                [](WordInstance& word) {
                                    word.selection().EndKey(UnitStory, 0);
                                    word.selection().TypeBackspace();
                                }}),
    [](const ::testing::TestParamInfo<LaterEdit>& info) { return std::string(info.param.name); });

} // namespace

// A new document takes the first pasted document's style sheet; a part of it that cannot be
// read is left out, and so is its relationship: nothing may point at a part that is not there.
TEST_F(Gathering, UnreadablePartOfTheFirstStyleSheetLeavesNoRelationshipBehind)
{
    auto source = Package::openFile(fixture("alpha.docx"));
    const std::string numbering = source->relatedPart(source->mainDocumentPart(), reltype::Numbering);
    ASSERT_FALSE(numbering.empty());
    source->setBytes(numbering, "<w:numbering", source->contentTypes().of(numbering));
    const std::string damaged = scratch.file("damaged-lists.docx");
    source->saveFile(damaged);

    copyDocument(damaged);
    const std::string gathered = scratch.file("gathered.docx");
    createWithClipboard(gathered, false, true);

    auto saved = Package::openFile(gathered);
    for (const Relationship& relationship : saved->readRelationships(saved->mainDocumentPart()).all()) {
        if (!relationship.external) {
            EXPECT_TRUE(saved->hasPart(Package::resolveTarget(saved->mainDocumentPart(), relationship.target)))
                << relationship.type << " -> " << relationship.target;
        }
    }
    EXPECT_NE(wordtest::readWithPythonDocx(gathered).front().find("Alpha heading"), std::string::npos);
}
