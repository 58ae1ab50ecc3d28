// The instance surface: launchers, the recording of calls, and the life of documents in an
// instance.

#include "WordTestSupport.h"

#include "word/WordError.h"
#include "word/Launchers.h"
#include "word/testing/FailingLauncher.h"
#include "word/testing/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using namespace word;
using wordtest::fixture;

namespace {

TEST(Launchers, EngineInstancesAnswerAsTheWordProcessor)
{
    InMemoryClipboard clipboard;
    EXPECT_EQ(EngineLauncher(clipboard).start()->defaultValue(), "Microsoft Word");
}

TEST(Launchers, FailingLauncherCannotStart)
{
    FailingLauncher launcher;
    try {
        launcher.start();
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.operation(), "start");
        EXPECT_EQ(e.stage(), WordError::Stage::Start);
    }
}

TEST(Launchers, RecordingLauncherRecordsCallsInOrderWithTheirArguments)
{
    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard);
    RecordingLauncher recording(engine);

    auto copy = recording.start();
    copy->documents().Open(fixture("alpha.docx")).range()->Copy();
    copy->Quit();
    auto create = recording.start();
    create->documents().Add();
    create->selection().EndKey(UnitStory, 0);
    create->activeDocument().pageSetup().setOrientation(Orientation::Landscape);
    create->selection().PasteAndFormat(0);
    create->selection().InsertBreak(BreakPage);
    create->selection().EndKey(UnitStory);
    create->selection().TypeBackspace();
    create->activeDocument().SaveAs(scratch.file("temp.doc"));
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
    EngineLauncher engine(clipboard);
    RecordingLauncher recording(engine);
    recording.failCallsStartingWith("Selection.PasteAndFormat");
    auto word = recording.start();
    word->documents().Open(fixture("alpha.docx")).range()->Copy();
    word->documents().Add();
    EXPECT_THROW(word->selection().PasteAndFormat(0), WordError);
    EXPECT_NO_THROW(word->selection().Paste());
    EXPECT_EQ(recording.calls().back(), "Selection.Paste");
}

TEST(Instance, DocumentsOpenAddCloseAndQuit)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard);
    auto word = engine.start();
    EXPECT_THROW(word->activeDocument(), WordError);
    EXPECT_THROW(word->selection(), WordError);

    Document& first = word->documents().Open(fixture("alpha.docx"));
    Document& again = word->documents().Open(fixture("alpha.docx"));
    EXPECT_EQ(&first, &again);
    Document& added = word->documents().Add();
    EXPECT_EQ(word->documents().count(), 2);
    EXPECT_EQ(&word->activeDocument(), &added);
    EXPECT_THROW(added.Save(), WordError) << "a new document has no file name";

    added.Close();
    EXPECT_EQ(&word->activeDocument(), &first);
    EXPECT_THROW(added.range(), WordError);
    word->Quit();
    EXPECT_THROW(word->documents(), WordError);
}

TEST(Instance, OpenFailureNamesTheFile)
{
    InMemoryClipboard clipboard;
    EngineLauncher engine(clipboard);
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
    Document& document = target->documents().Add();
    target->selection().EndKey(UnitStory, 0);
    target->selection().PasteAndFormat(0);
    return document.range()->text();
}

} // namespace

// A clipboard that hands each copy to one paste: the copy arrives whole whether its package is
// still held by the open document (kept) or by nobody else (emptied while it is read), and a
// second paste finds nothing.
TEST(Clipboard, PastingOnceTakesTheCopyOffTheClipboardAndPastesItWhole)
{
    InMemoryClipboard clipboard(InMemoryClipboard::Pasting::Once);
    EngineLauncher engine(clipboard);
    auto reader = engine.start();
    Document& source = reader->documents().Open(fixture("alpha.docx"));
    const std::string text = source.range()->text();
    ASSERT_NE(text.find("Alpha first bold paragraph."), std::string::npos);

    source.range()->Copy();
    EXPECT_NE(pasteIntoNewDocument(engine).find(text), std::string::npos);
    EXPECT_EQ(source.range()->text(), text) << "the open document's own content changed";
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
public:
    // A new scratch document holding `text`, saved as `path` by an instance that then ends;
    // with `changeAfterSaving`, a page break is added after the save and never saved.
    void saveScratchDocument(const std::string& path, const std::string& text, bool changeAfterSaving = false)
    {
        clipboard.setContent(ClipboardContent{nullptr, text, ""});
        auto word = launcher->start();
        Document& document = word->documents().Add();
        word->selection().EndKey(UnitStory, 0);
        word->selection().PasteAndFormat(0);
        document.setScratch();
        document.SaveAs(path);
        if (changeAfterSaving)
            word->selection().InsertBreak(BreakPage);
        word->Quit();
    }
    // Opens the scratch document `path` again, appends `text` and saves it over its file.
    void appendAndSave(const std::string& path, const std::string& text)
    {
        auto word = launcher->start();
        Document& document = word->documents().Open(path);
        word->selection().EndKey(UnitStory, 0);
        clipboard.setContent(ClipboardContent{nullptr, text, ""});
        word->selection().PasteAndFormat(0);
        document.setScratch();
        document.SaveAs(path);
        word->Quit();
    }
    // The paragraphs of the file as python-docx reads them.
    static std::vector<std::string> paragraphsInFile(const std::string& path)
    {
        std::vector<std::string> texts;
        for (const std::string& line : wordtest::linesStartingWith(wordtest::readWithPythonDocx(path), "P|"))
            texts.push_back(line.substr(line.rfind('|') + 1));
        return texts;
    }
    std::string textOpened(const std::string& path)
    {
        auto word = launcher->start();
        return word->documents().Open(path).range()->text();
    }

    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    std::unique_ptr<EngineLauncher> launcher = std::make_unique<EngineLauncher>(clipboard);
};

TEST_F(ScratchShelf, ReopenedDocumentIsTheOneSavedAndCanBeSavedAgain)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "first");
    {
        auto word = launcher->start();
        Document& document = word->documents().Open(path);
        EXPECT_EQ(document.range()->text(), "first\r");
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

// Saving the gathering document again over its own file keeps the save in memory: a run's
// steps cost what they add, not what the document already holds. The file keeps the first save,
// complete, until the engine lets go of the document.
TEST_F(ScratchShelf, SaveOverItsOwnFileStaysInMemoryWhileTheDocumentIsKept)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "first");
    const std::string firstSave = wordtest::readFile(path);

    appendAndSave(path, "second");

    EXPECT_EQ(wordtest::readFile(path), firstSave);
    EXPECT_EQ(textOpened(path), "first\rsecond\r");
}

struct PendingSaveCase {
    const char* name;
    // What happens after the second save, which stayed in memory.
    std::function<void(ScratchShelf& test, const std::string& path)> then;
};

class PendingSaveReachesTheFile : public ScratchShelf, public ::testing::WithParamInterface<PendingSaveCase> {};

TEST_P(PendingSaveReachesTheFile, WhenTheEngineLetsGoOfTheDocument)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "first");
    appendAndSave(path, "second");

    GetParam().then(*this, path);

    EXPECT_EQ(paragraphsInFile(path), (std::vector<std::string>{"first", "second"}));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PendingSaveReachesTheFile,
    ::testing::Values(
        PendingSaveCase{"LauncherEnds", [](ScratchShelf& test, const std::string&) { test.launcher.reset(); }},
        PendingSaveCase{"LauncherAskedToWrite", [](ScratchShelf& test, const std::string&) { test.launcher->writePendingSaves(); }},
        PendingSaveCase{"AnotherDocumentIsKept",
                        [](ScratchShelf& test, const std::string&) { test.saveScratchDocument(test.scratch.file("other.doc"), "other"); }},
        // A reader that opens it and closes it unchanged, as the run's copy of the gathered content does.
        PendingSaveCase{"ReaderClosesIt",
                        [](ScratchShelf& test, const std::string& path) {
                            auto word = test.launcher->start();
                            Document& document = word->documents().Open(path);
                            document.range()->Copy();
                            document.Close();
                            word->Quit();
                        }},
        PendingSaveCase{"SavedUnderAnotherName",
                        [](ScratchShelf& test, const std::string& path) {
                            auto word = test.launcher->start();
                            word->documents().Open(path).SaveAs(test.scratch.file("renamed.doc"));
                            word->Quit();
                        }}),
    [](const ::testing::TestParamInfo<PendingSaveCase>& info) { return std::string(info.param.name); });

struct ForeignChangeCase {
    const char* name;
    std::function<void(const std::string& path)> change; // what another program does to the file
    bool fileStays;
};

class PendingSaveYields : public ScratchShelf, public ::testing::WithParamInterface<ForeignChangeCase> {};

// A file that another program removed or replaced while a save of ours waited is theirs: the
// save is dropped, and the run goes on from what the file holds.
TEST_P(PendingSaveYields, ToAFileChangedByAnotherProgram)
{
    const std::string path = scratch.file("temp.doc");
    saveScratchDocument(path, "first");
    appendAndSave(path, "second");
    GetParam().change(path);
    const bool existed = std::filesystem::exists(path);
    const std::string before = existed ? wordtest::readFile(path) : "";

    launcher.reset();

    ASSERT_EQ(std::filesystem::exists(path), GetParam().fileStays);
    if (existed) {
        EXPECT_EQ(wordtest::readFile(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PendingSaveYields,
    ::testing::Values(ForeignChangeCase{"Removed", [](const std::string& path) { std::filesystem::remove(path); }, false},
                      ForeignChangeCase{"Replaced",
                                        [](const std::string& path) { wordtest::writeFile(path, wordtest::readFile(fixture("alpha.docx"))); },
                                        true}),
    [](const ::testing::TestParamInfo<ForeignChangeCase>& info) { return std::string(info.param.name); });
