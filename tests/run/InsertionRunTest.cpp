// The insertion run's main paths: which operations run for which document, the instances they
// start, the progress the window shows, and the master read back by python-docx.

#include "RunTestBase.h"

#include <QFileInfo>

namespace tessolvane::run::test {
namespace {

struct GatheringCase {
    const char* name;
    int documents;
    std::vector<std::string> operations;
    std::vector<int> progress;
};

class RunGatheringTest : public RunTestBase, public ::testing::WithParamInterface<GatheringCase> {};

// Page breaks on, so that the last-document ending shows in the log.
TEST_P(RunGatheringTest, RunsTheOperationsInOrderWithTwoInstancesPerDocument)
{
    const GatheringCase& row = GetParam();
    const QStringList documents = listDocuments(row.documents);
    window.check3.setChecked(true);
    std::vector<int> progress;
    QStringList captions;
    window.interaction.onYield = [&] {
        progress.push_back(window.progressBar1.value());
        captions.append(window.progressCaption);
    };
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    EXPECT_EQ(recordedOperations(recording.calls()), row.operations);
    EXPECT_EQ(recording.instancesStarted(), 2 * row.documents + 2);
    // Each document's share while it is worked on, then the bar is read once more during RemoveFile.
    std::vector<int> expectedProgress = row.progress;
    expectedProgress.push_back(row.progress.back());
    EXPECT_EQ(progress, expectedProgress);
    QStringList expectedCaptions;
    for (const QString& document : documents)
        expectedCaptions.append(QStringLiteral("Processing: ") + QFileInfo(document).fileName());
    expectedCaptions.append(expectedCaptions.back());
    EXPECT_EQ(captions, expectedCaptions);
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
}

INSTANTIATE_TEST_SUITE_P(
    DocumentCounts, RunGatheringTest,
    ::testing::Values(GatheringCase{"One", 1, {"copy", "create", "master", "copy"}, {100}},
                      GatheringCase{"Two", 2, {"copy", "create", "copy", "last-one", "master", "copy"}, {50, 100}},
                      GatheringCase{"Three", 3, {"copy", "create", "copy", "append", "copy", "last-one", "master", "copy"}, {33, 67, 100}},
                      GatheringCase{"Four",
                                    4,
                                    {"copy", "create", "copy", "append", "copy", "append", "copy", "last-one", "master", "copy"},
                                    {25, 50, 75, 100}}),
    [](const ::testing::TestParamInfo<GatheringCase>& info) { return std::string(info.param.name); });

struct ResultCase {
    const char* name;
    bool pageBreaks;
    int expectedNewPages;
};

class RunResultTest : public RunTestBase, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RunResultTest, MasterHoldsTheDocumentsRightAfterTheMarker)
{
    listDocuments(3);
    window.check3.setChecked(GetParam().pageBreaks);
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    const DocumentReadBack master = readDocument(this->master);
    EXPECT_EQ(withoutEmpty(master.texts()), masterWith(documentTexts(1) + documentTexts(2) + documentTexts(3)));
    EXPECT_EQ(master.newPages(), GetParam().expectedNewPages);
    // The master's section before and after the documents, and one for each document.
    EXPECT_EQ(master.sections, QStringList(5, QStringLiteral("portrait")));

    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "doc2.docx", "doc3.docx", "master.docx"})) << "temporary document removed";
    EXPECT_EQ(window.progressBar1.value(), 0);
    EXPECT_EQ(window.progressCaption, QStringLiteral("Progress Bar"));
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
    EXPECT_FALSE(run.RunInProgress());
    ASSERT_EQ(window.interaction.messages.size(), 1u);
    EXPECT_EQ(window.interaction.messages[0].text, QStringLiteral("Done."));
    EXPECT_EQ(window.interaction.messages[0].caption, ApplicationTitle);
    EXPECT_EQ(window.interaction.messages[0].icon, MessageIcon::None);
}

INSTANTIATE_TEST_SUITE_P(PageBreaks, RunResultTest,
                         ::testing::Values(ResultCase{"Off", false, 0}, ResultCase{"On", true, 2}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

using InsertionRunTest = RunTestBase;

TEST_F(InsertionRunTest, InsertionPhaseMakesItsCallsInOrder)
{
    listDocuments(1);
    makeRun().PushButton2_Click();

    const std::vector<std::string>& calls = recording.calls();
    const std::string masterPath = master.toStdString();
    const std::string temporaryPath = workspace.path(QStringLiteral("temp.doc")).toStdString();
    const std::vector<std::string> expected{"start", "Documents.Open(" + masterPath + ")", "Selection.Find.Text=[[INSERT]]",
                                            "Selection.Find.Execute", "Selection.MoveRight(1,1)",
                                            "start", "Documents.Open(" + temporaryPath + ")", "Document.Range",
                                            "Document.Range.Copy", "Document.Close", "Quit",
                                            "Selection.PasteAndFormat(0)", "Document.Save", "Quit"};
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<std::ptrdiff_t>(expected.size()), calls.end()), expected);
}

TEST_F(InsertionRunTest, LandscapeOptionGivesTheInsertedContentALandscapeSection)
{
    listDocuments(2);
    window.option2.setChecked(true);
    makeRun().PushButton2_Click();

    const DocumentReadBack master = readDocument(this->master);
    EXPECT_EQ(withoutEmpty(master.texts()), masterWith(documentTexts(1) + documentTexts(2)));
    EXPECT_EQ(master.sections, (QStringList{"portrait", "landscape", "landscape", "portrait"}));
}

TEST_F(InsertionRunTest, EmptyListSaysSoAndContactsNoWordProcessor)
{
    InsertionRun run = makeRun();
    run.PushButton2_Click();

    EXPECT_EQ(window.interaction.messageTexts(), QStringList{QStringLiteral("No files added.")});
    EXPECT_EQ(window.interaction.messages[0].caption, ApplicationTitle);
    EXPECT_TRUE(recording.calls().empty()) << "nothing started, nothing prepared";
    EXPECT_FALSE(run.RunInProgress());
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(window.progressCaption, QStringLiteral("Progress Bar"));
}

TEST_F(InsertionRunTest, SecondClickWhileTheRunYieldsDoesNothing)
{
    listDocuments(3);
    InsertionRun run = makeRun();
    int clicksDuringRun = 0;
    window.interaction.onYield = [&] {
        EXPECT_TRUE(run.RunInProgress());
        if (clicksDuringRun++ < 2)
            run.PushButton2_Click();
    };

    run.PushButton2_Click();

    EXPECT_EQ(clicksDuringRun, 4); // three documents, then the removal of the temporary document
    EXPECT_EQ(recording.instancesStarted(), 2 * 3 + 2);
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
    EXPECT_TRUE(reportedLines(window.interaction, QStringLiteral("in Pelagrin2021/08/31.Form1.PushButton2_Click ")).empty());
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(documentTexts(1) + documentTexts(2) + documentTexts(3)));
    EXPECT_FALSE(run.RunInProgress());
}

// The page-break option is read by each operation when it is called: ticked while the run works
// on document 3, breaks follow documents 3 on (and the last one's is taken back).
TEST_F(InsertionRunTest, PageBreakOptionChangedDuringTheRunTakesEffectFromTheNextDocument)
{
    listDocuments(4);
    int yields = 0;
    window.interaction.onYield = [&] {
        if (++yields == 3)
            window.check3.setChecked(true);
    };

    makeRun().PushButton2_Click();

    EXPECT_EQ(countCalls(recording.calls(), "InsertBreak"), 2);
    EXPECT_EQ(countCalls(recording.calls(), "TypeBackspace"), 1);
    const DocumentReadBack master = readDocument(this->master);
    EXPECT_EQ(withoutEmpty(master.texts()), masterWith(documentTexts(1) + documentTexts(2) + documentTexts(3) + documentTexts(4)));
    EXPECT_EQ(master.newPages(), 1);
}

TEST_F(InsertionRunTest, TheBusyPointerShowsFromTheFirstDocumentUntilTheEnd)
{
    listDocuments(2);
    std::vector<PointerMode> modes;
    window.interaction.onYield = [&] { modes.push_back(window.pointer.mode()); };

    makeRun().PushButton2_Click();

    // Busy from the reading of the documents before the gathering (converting may take a while)
    // until the end.
    EXPECT_EQ(modes, (std::vector<PointerMode>{PointerMode::Busy, PointerMode::Busy, PointerMode::Busy}));
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
}

} // namespace
} // namespace tessolvane::run::test
