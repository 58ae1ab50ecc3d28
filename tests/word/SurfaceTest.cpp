// The instance surface: launchers, the recording of calls, late-bound member names, and the
// life of documents in an instance.

#include "WordTestSupport.h"

#include "package/WordError.h"
#include "surface/Launchers.h"
#include "surface/MemberInvoker.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace word;
using wordtest::fixture;

namespace {

std::shared_ptr<const ProcessTable> processes(std::vector<std::string> names)
{
    return std::make_shared<FixedProcessTable>(std::move(names));
}

TEST(Launchers, AttachFindsARunningWordProcessorInTheProcessTable)
{
    InMemoryClipboard clipboard;
    EngineLauncher running(clipboard, processes({"bash", "soffice.bin"}));
    EXPECT_EQ(running.attachRunning()->defaultValue(), "Microsoft Word");

    EngineLauncher idle(clipboard, processes({"bash", "sofficex", "xsoffice.bin"}));
    EXPECT_THROW(idle.attachRunning(), WordError);
    EXPECT_EQ(idle.start()->defaultValue(), "Microsoft Word");
}

TEST(Launchers, ProcessTableOfThisMachineListsThisProgram)
{
    const auto names = LinuxProcessTable().processNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "word_tests"), names.end());
    EXPECT_FALSE(isWordProcessorProcess("word_tests"));
    EXPECT_TRUE(isWordProcessorProcess("soffice.bin"));
}

TEST(Launchers, FailingLauncherFailsBothWays)
{
    FailingLauncher launcher;
    try {
        launcher.start();
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.operation(), "start");
    }
    EXPECT_THROW(launcher.attachRunning(), WordError);
}

TEST(Launchers, RecordingLauncherRecordsCallsInOrderWithTheirArguments)
{
    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    RecordingLauncher recording(engine);

    auto copy = recording.start();
    copy->documents().Open(fixture("alpha.docx")).range()->Copy();
    copy->Quit();
    auto create = recording.start();
    create->documents().add();
    create->selection().EndKey(UnitStory, 0);
    create->ActiveDocument().pageSetup().setOrientation(1);
    create->selection().PasteAndFormat(0);
    create->selection().InsertBreak(BreakPage);
    create->selection().EndKey(UnitStory);
    create->selection().TypeBackspace();
    create->ActiveDocument().SaveAs(scratch.file("temp.doc"));
    create->Quit();

    EXPECT_EQ(recording.calls(), (std::vector<std::string>{
                                     "start",
                                     "Documents.Open(" + fixture("alpha.docx") + ")",
                                     "Document.Range",
                                     "Document.Range.Copy",
                                     "Quit",
                                     "start",
                                     "Documents.add",
                                     "Selection.EndKey(6,0)",
                                     "ActiveDocument.PageSetup.Orientation=1",
                                     "Selection.PasteAndFormat(0)",
                                     "Selection.InsertBreak(7)",
                                     "Selection.EndKey(6)",
                                     "Selection.TypeBackspace",
                                     "ActiveDocument.SaveAs(" + scratch.file("temp.doc") + ")",
                                     "Quit",
                                 }));
    EXPECT_EQ(recording.instancesStarted(), 2);
}

TEST(Launchers, RecordingLauncherCanMakeACallFail)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    RecordingLauncher recording(engine);
    recording.failCallsStartingWith("Selection.PasteAndFormat");
    auto word = recording.start();
    word->documents().Open(fixture("alpha.docx")).range()->Copy();
    word->documents().add();
    EXPECT_THROW(word->selection().PasteAndFormat(0), WordError);
    EXPECT_NO_THROW(word->selection().Paste());
    EXPECT_EQ(recording.calls().back(), "Selection.Paste");
}

struct MemberCall {
    const char* name;
    std::string member;
    std::vector<MemberArgument> arguments;
    std::string result;
};

void PrintTo(const MemberCall& c, std::ostream* out)
{
    *out << c.name;
}

class MemberNames : public ::testing::TestWithParam<MemberCall> {};

TEST_P(MemberNames, MatchWithoutRegardToCase)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    auto word = engine.start();
    invokeMember(*word, "Documents.Open", {fixture("find.docx")});
    EXPECT_EQ(invokeMember(*word, GetParam().member, GetParam().arguments), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Word, MemberNames,
    ::testing::Values(MemberCall{"lower_case_count", "documents.count", {}, "1"},
                      MemberCall{"mixed_case_count", "Documents.Count", {}, "1"},
                      MemberCall{"lower_case_add", "documents.add", {}, ""},
                      MemberCall{"default_value", "", {}, "Microsoft Word"},
                      MemberCall{"find_text", "SELECTION.FIND.TEXT", {std::string("hello")}, ""},
                      MemberCall{"end_key_named_form", "selection.endkey", {6, 0}, ""},
                      MemberCall{"end_key_unit_only", "Selection.EndKey", {6}, ""}),
    [](const ::testing::TestParamInfo<MemberCall>& info) { return std::string(info.param.name); });

TEST(MemberNamesErrors, UnknownMemberAndWrongArgumentsFail)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    auto word = engine.start();
    EXPECT_THROW(invokeMember(*word, "Documents.Frobnicate"), WordError);
    EXPECT_THROW(invokeMember(*word, "documents.open", {42}), WordError);
    EXPECT_THROW(invokeMember(*word, "documents.open"), WordError);
    invokeMember(*word, "documents.add");
    invokeMember(*word, "Selection.Find.Text", {std::string("x")});
    EXPECT_EQ(invokeMember(*word, "selection.find.execute"), "False");
}

TEST(Instance, DocumentsOpenAddCloseAndQuit)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    auto word = engine.start();
    EXPECT_THROW(word->ActiveDocument(), WordError);
    EXPECT_THROW(word->selection(), WordError);

    Document& first = word->documents().Open(fixture("alpha.docx"));
    Document& again = word->documents().Open(fixture("alpha.docx"));
    EXPECT_EQ(&first, &again);
    Document& added = word->documents().add();
    EXPECT_EQ(word->documents().count(), 2);
    EXPECT_EQ(&word->ActiveDocument(), &added);
    EXPECT_THROW(added.Save(), WordError) << "a new document has no file name";

    added.Close();
    EXPECT_EQ(&word->ActiveDocument(), &first);
    EXPECT_THROW(added.range(), WordError);
    word->Quit();
    EXPECT_THROW(word->documents(), WordError);
}

TEST(Instance, OpenFailureNamesTheFile)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard, processes({}));
    auto word = engine.start();
    try {
        word->documents().Open(fixture("legacy.docx"));
        FAIL();
    } catch (const WordError& e) {
        EXPECT_NE(std::string(e.what()).find("legacy.docx"), std::string::npos);
    }
    EXPECT_EQ(word->documents().count(), 0);
}

} // namespace

namespace {

// Pastes what is on the clipboard at the end of a new document and returns that document's text.
std::string pasteIntoNewDocument(Launcher& launcher)
{
    auto target = launcher.start();
    Document& document = target->documents().add();
    target->selection().EndKey(UnitStory, 0);
    target->selection().PasteAndFormat(0);
    return document.range()->Text();
}

} // namespace

// A clipboard that hands each copy to one paste: the copy arrives whole whether its package is
// still held by the open document (kept) or by nobody else (emptied while it is read), and a
// second paste finds nothing.
TEST(Clipboard, PastingOnceTakesTheCopyOffTheClipboardAndPastesItWhole)
{
    InMemoryClipboard clipboard(InMemoryClipboard::Pasting::Once);
    EngineLauncher engine(clipboard, processes({}));
    auto reader = engine.start();
    Document& source = reader->documents().Open(fixture("alpha.docx"));
    const std::string text = source.range()->Text();
    ASSERT_NE(text.find("Alpha first bold paragraph."), std::string::npos);

    source.range()->Copy();
    EXPECT_NE(pasteIntoNewDocument(engine).find(text), std::string::npos);
    EXPECT_EQ(source.range()->Text(), text) << "the open document's own content changed";
    EXPECT_THROW(pasteIntoNewDocument(engine), WordError);

    source.range()->Copy();
    source.Close();
    reader.reset();
    EXPECT_NE(pasteIntoNewDocument(engine).find(text), std::string::npos);
    EXPECT_THROW(pasteIntoNewDocument(engine), WordError);
}

// The gathering document is saved as a scratch file and opened again for every document: an
// unchanged one comes back from memory, but only while its file is the one written.
class ScratchShelf : public ::testing::Test {
protected:
    // A new scratch document holding `text`, saved as `path` by an instance that then ends;
    // with `changeAfterSaving`, a page break is added after the save and never saved.
    void saveScratchDocument(const std::string& path, const std::string& text, bool changeAfterSaving = false)
    {
        clipboard.setContent(ClipboardContent{nullptr, text, ""});
        auto word = launcher.start();
        Document& document = word->documents().add();
        word->selection().EndKey(UnitStory, 0);
        word->selection().PasteAndFormat(0);
        document.setScratch();
        document.SaveAs(path);
        if (changeAfterSaving)
            word->selection().InsertBreak(BreakPage);
        word->Quit();
    }
    std::string textOpened(const std::string& path)
    {
        auto word = launcher.start();
        return word->documents().Open(path).range()->Text();
    }

    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher launcher{clipboard, processes({})};
};

TEST_F(ScratchShelf, ReopenedDocumentIsTheOneSavedAndCanBeSavedAgain)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "first");
    {
        auto word = launcher.start();
        Document& document = word->documents().Open(path);
        EXPECT_EQ(document.range()->Text(), "first\r");
        word->selection().EndKey(UnitStory, 0);
        clipboard.setContent(ClipboardContent{nullptr, "second", ""});
        word->selection().PasteAndFormat(0);
        document.setScratch();
        document.Save();
    }
    EXPECT_EQ(textOpened(path), "first\rsecond\r");
    const auto lines = wordtest::readWithPythonDocx(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "P|Normal|first");
}

TEST_F(ScratchShelf, FileChangedByAnotherProgramIsReadFromDisk)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "ours");
    // Another program puts a different document in its place.
    wordtest::writeFile(path, wordtest::readFile(fixture("alpha.docx")));
    EXPECT_NE(textOpened(path).find("Alpha first bold paragraph."), std::string::npos);
}

TEST_F(ScratchShelf, ChangesMadeAfterTheSaveAreNotKept)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "saved", /*changeAfterSaving=*/true);
    EXPECT_EQ(textOpened(path), "saved\r");
}
