// The transfer operations: which steps fail and are reported when no word processor can be
// started, the silent paste fallback, and what one gathering leaves in the file.

#include "FakeWordInstance.h"
#include "RunFixture.h"
#include "run/TransferOperations.h"

#include "shell/ProcedureGuard.h"
#include "word/Clipboard.h"
#include "word/Launchers.h"
#include "word/testing/FailingLauncher.h"
#include "word/testing/RecordingLauncher.h"

#include <gtest/gtest.h>

namespace tessolvane::run::test {
namespace {

enum class Operation { Copy, Create, Append, LastOne };

// Runs `operation` on `path`; what CopyDocumentByFile returns, true for the others.
bool perform(TransferOperations& operations, Operation operation, const QString& path,
             Contribution contribution = Contribution::ClipboardContent, bool takeBackTrailingBreak = false)
{
    switch (operation) {
    case Operation::Copy:
        return operations.CopyDocumentByFile(path);
    case Operation::Create:
        operations.CreateClipboardWithDocumentByFile(path, contribution);
        break;
    case Operation::Append:
        operations.AppendClipboardToDocumentByFile(path, contribution);
        break;
    case Operation::LastOne:
        operations.AppendClipboardToDocumentByFileLastOne(path, contribution, takeBackTrailingBreak);
        break;
    }
    return true;
}

// The engine behind a recording launcher, with the window's controls and a private folder.
class EngineTransferTest : public ::testing::Test {
protected:
    Workspace workspace;
    word::InMemoryClipboard clipboard;
    word::EngineLauncher engine{clipboard};
    word::RecordingLauncher recording{engine};
    RunWindow window{recording, clipboard};
};

struct FailingStartCase {
    const char* name;
    Operation operation;
    bool pageBreaks;
    const char* procedure;
    std::vector<int> reportedLines;
};

class TransferWithoutWordTest : public ::testing::TestWithParam<FailingStartCase> {};

// Every step that talks to the word processor fails and is reported with the operation's own
// location; pointer steps and option tests go on working.
TEST_P(TransferWithoutWordTest, ReportsEveryStepThatNeedsTheInstance)
{
    const FailingStartCase& row = GetParam();
    word::FailingLauncher launcher;
    word::InMemoryClipboard clipboard;
    RunWindow window(launcher, clipboard);
    window.check3.setChecked(row.pageBreaks);
    TransferOperations operations(window.controls());
    const QString path = QStringLiteral("gathered.docx");

    const bool copied = perform(operations, row.operation, path);
    if (row.operation == Operation::Copy) {
        EXPECT_FALSE(copied);
    }

    const QString location = procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Word"), QString::fromLatin1(row.procedure));
    EXPECT_EQ(reportedLines(window.interaction, location), row.reportedLines);
    EXPECT_EQ(window.interaction.messages.size(), row.reportedLines.size()) << "only reports of this operation";
    EXPECT_EQ(window.pointer.mode(), PointerMode::Busy);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TransferWithoutWordTest,
    ::testing::Values(
        FailingStartCase{"Copy", Operation::Copy, false, "CopyDocumentByFile", {102, 106, 108, 112, 116, 118}},
        FailingStartCase{"CreateWithoutBreaks", Operation::Create, false, "CreateClipboardWithDocumentByFile", {100, 102, 104, 110, 114, 122, 126}},
        FailingStartCase{"CreateWithBreaks", Operation::Create, true, "CreateClipboardWithDocumentByFile", {100, 102, 104, 110, 114, 118, 122, 126}},
        FailingStartCase{"AppendWithoutBreaks", Operation::Append, false, "AppendClipboardToDocumentByFile", {100, 104, 108, 110, 120, 124}},
        FailingStartCase{"AppendWithBreaks", Operation::Append, true, "AppendClipboardToDocumentByFile", {100, 104, 108, 110, 116, 120, 124}},
        FailingStartCase{"LastOneWithoutBreaks", Operation::LastOne, false, "AppendClipboardToDocumentByFileLastOne", {100, 104, 108, 110, 124, 128}},
        FailingStartCase{"LastOneWithBreaks", Operation::LastOne, true, "AppendClipboardToDocumentByFileLastOne", {100, 104, 108, 110, 116, 118, 120, 124, 128}}),
    [](const ::testing::TestParamInfo<FailingStartCase>& info) { return std::string(info.param.name); });

struct CallsCase {
    const char* name;
    Operation operation;
    bool pageBreaks;
    bool portrait;
    Contribution contribution;
    bool takeBackTrailingBreak;
    std::vector<std::string> calls; // "%path" stands for the operation's path
};

class TransferCallsTest : public EngineTransferTest, public ::testing::WithParamInterface<CallsCase> {};

// The calls each operation makes, with their arguments, as the word processor receives them.
TEST_P(TransferCallsTest, MakesItsCallsInOrder)
{
    const CallsCase& row = GetParam();
    window.check3.setChecked(row.pageBreaks);
    (row.portrait ? window.option1 : window.option2).setChecked(true);
    TransferOperations operations(window.controls());
    const QString gathered = workspace.path(QStringLiteral("gathered.docx"));
    ASSERT_TRUE(operations.CopyDocumentByFile(workspace.copy(QStringLiteral("doc1.docx"))));
    if (row.operation == Operation::Append || row.operation == Operation::LastOne)
        operations.CreateClipboardWithDocumentByFile(gathered);
    recording.clearCalls();

    const QString path = row.operation == Operation::Copy ? workspace.copy(QStringLiteral("doc2.docx")) : gathered;
    perform(operations, row.operation, path, row.contribution, row.takeBackTrailingBreak);

    std::vector<std::string> expected;
    for (std::string call : row.calls) {
        if (const auto at = call.find("%path"); at != std::string::npos)
            call.replace(at, 5, path.toStdString());
        expected.push_back(call);
    }
    EXPECT_EQ(recording.calls(), expected);
    EXPECT_TRUE(window.interaction.messages.empty());
}

const std::vector<std::string> copyCalls{"start", "Documents.Open(%path)", "Document.Range", "Document.Range.Copy", "Document.Close", "Quit"};
constexpr Contribution Content = Contribution::ClipboardContent;
constexpr Contribution Nothing = Contribution::Nothing;

INSTANTIATE_TEST_SUITE_P(
    Operations, TransferCallsTest,
    ::testing::Values(
        CallsCase{"Copy", Operation::Copy, false, true, Content, false, copyCalls},
        CallsCase{"CreatePortrait", Operation::Create, false, true, Content, false,
                  {"start", "Documents.add", "Selection.EndKey(6,0)", "Document.PageSetup.Orientation=0",
                   "Selection.PasteAndFormat(0)", "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"CreateLandscapeWithBreaks", Operation::Create, true, false, Content, false,
                  {"start", "Documents.add", "Selection.EndKey(6,0)", "Document.PageSetup.Orientation=1",
                   "Selection.PasteAndFormat(0)", "Selection.InsertBreak(7)", "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"CreateWithNothingToAdd", Operation::Create, true, true, Nothing, false,
                  {"start", "Documents.add", "Selection.EndKey(6,0)", "Document.PageSetup.Orientation=0",
                   "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"AppendWithBreaks", Operation::Append, true, true, Content, false,
                  {"start", "Documents.Open(%path)", "Selection.EndKey(6,0)", "Selection.PasteAndFormat(0)",
                   "Selection.InsertBreak(7)", "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"AppendWithNothingToAdd", Operation::Append, true, true, Nothing, false,
                  {"start", "Documents.Open(%path)", "Selection.EndKey(6,0)", "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"LastOneWithoutBreaks", Operation::LastOne, false, true, Content, false,
                  {"start", "Documents.Open(%path)", "Selection.EndKey(6,0)", "Selection.PasteAndFormat(0)",
                   "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"LastOneWithBreaks", Operation::LastOne, true, true, Content, false,
                  {"start", "Documents.Open(%path)", "Selection.EndKey(6,0)", "Selection.PasteAndFormat(0)",
                   "Selection.InsertBreak(7)", "Selection.EndKey(6)", "Selection.TypeBackspace",
                   "ActiveDocument.SaveAs(%path)", "Quit"}},
        CallsCase{"LastOneTakingBackTheBreakBeforeIt", Operation::LastOne, true, true, Nothing, true,
                  {"start", "Documents.Open(%path)", "Selection.EndKey(6,0)", "Selection.EndKey(6)",
                   "Selection.TypeBackspace", "ActiveDocument.SaveAs(%path)", "Quit"}}),
    [](const ::testing::TestParamInfo<CallsCase>& info) { return std::string(info.param.name); });

using CopyDocumentByFileTest = EngineTransferTest;

TEST_F(CopyDocumentByFileTest, MissingDocumentReportsItsStepsAndLeavesNoFragment)
{
    TransferOperations operations(window.controls());

    ASSERT_TRUE(operations.CopyDocumentByFile(workspace.copy(QStringLiteral("doc1.docx"))));
    ASSERT_TRUE(clipboard.content() && clipboard.content()->fragmentPackage);

    EXPECT_FALSE(operations.CopyDocumentByFile(workspace.path(QStringLiteral("vanished.docx"))));

    const QString location = procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Word"), QStringLiteral("CopyDocumentByFile"));
    EXPECT_EQ(reportedLines(window.interaction, location), (std::vector<int>{106, 108, 112, 116}));
    const auto left = clipboard.content();
    EXPECT_FALSE(left && left->fragmentPackage) << "the earlier document must not stay on the clipboard";
}

TEST_F(CopyDocumentByFileTest, LeavesTheDocumentUnchanged)
{
    const QString document = workspace.copy(QStringLiteral("doc2.docx"));
    const QByteArray before = fileBytes(document);

    ASSERT_TRUE(TransferOperations(window.controls()).CopyDocumentByFile(document));

    EXPECT_EQ(fileBytes(document), before);
    EXPECT_NE(clipboard.content()->plainText.find("Document 2 first paragraph"), std::string::npos);
    EXPECT_TRUE(window.interaction.messages.empty());
}

struct PasteCase {
    const char* name;
    bool pasteAndFormatFails;
    bool pasteFails;
    std::vector<std::string> calls;
    bool throws;
};

class PasteClipboardTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteClipboardTest, FallsBackToAPlainPasteSilently)
{
    const PasteCase& row = GetParam();
    word::FailingLauncher launcher;
    word::InMemoryClipboard clipboard;
    RunWindow window(launcher, clipboard);
    FakeWordInstance instance;
    instance.pasteAndFormatFails = row.pasteAndFormatFails;
    instance.pasteFails = row.pasteFails;

    TransferOperations operations(window.controls());
    if (row.throws)
        EXPECT_THROW(operations.PasteClipboard(instance), word::WordError);
    else
        EXPECT_NO_THROW(operations.PasteClipboard(instance));

    EXPECT_EQ(instance.log, row.calls);
    EXPECT_TRUE(window.interaction.messages.empty()) << "the paste reports nothing itself";
    EXPECT_EQ(window.pointer.mode(), PointerMode::Busy);
}

INSTANTIATE_TEST_SUITE_P(
    Fallback, PasteClipboardTest,
    ::testing::Values(PasteCase{"FormattedPasteWorks", false, false, {"PasteAndFormat(0)"}, false},
                      PasteCase{"FormattedPasteMissing", true, false, {"PasteAndFormat(0)", "Paste"}, false},
                      PasteCase{"BothFail", true, true, {"PasteAndFormat(0)", "Paste"}, true}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

using CreateClipboardWithDocumentByFileTest = EngineTransferTest;

// A failing plain paste inside a gathering operation is reported as the operation's paste step.
TEST_F(CreateClipboardWithDocumentByFileTest, EmptyClipboardIsReportedAtThePasteStep)
{
    TransferOperations(window.controls()).CreateClipboardWithDocumentByFile(workspace.path(QStringLiteral("gathered.docx")));

    const QString location = procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Word"), QStringLiteral("CreateClipboardWithDocumentByFile"));
    EXPECT_EQ(reportedLines(window.interaction, location), (std::vector<int>{114}));
}

} // namespace
} // namespace tessolvane::run::test
