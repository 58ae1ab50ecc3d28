// What the run does with bad input and the faults it guards against: the master is either fully
// written or left byte for byte as it was, the user is told why, and no temporary file stays.

#include "RunTestBase.h"
#include "run/TransferOperations.h"

#include "shell/ProcedureGuard.h"

#include <QDir>
#include <QFile>

namespace tessolvane::run::test {
namespace {

const QString RunLocation = QStringLiteral("in Pelagrin2021/08/31.Form1.PushButton2_Click ");
const QString CopyLocation = QStringLiteral("in Pelagrin2021/08/31.Word.CopyDocumentByFile ");

using RunFaultTest = RunTestBase;

TEST_F(RunFaultTest, ExistingTempDocOfTheUserSurvivesTheRun)
{
    listDocuments(2);
    const QByteArray users = QByteArrayLiteral("the user's own temp.doc");
    QFile own(workspace.path(QStringLiteral("temp.doc")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(users);
    own.close();

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(workspace.path(QStringLiteral("temp.doc"))), users);
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "doc2.docx", "master.docx", "temp.doc"}));
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(documentTexts(1) + documentTexts(2)));
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
}

TEST_F(RunFaultTest, NoMasterStopsAfterItsReportBeforeAnyDocumentIsTouched)
{
    listDocuments(2);
    window.listView2.clear();
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    EXPECT_EQ(reportedLines(window.interaction, RunLocation), std::vector<int>{108});
    EXPECT_EQ(window.interaction.messages.size(), 1u) << "no \"Done.\" after a run that did nothing";
    EXPECT_EQ(recording.instancesStarted(), 0);
    EXPECT_EQ(window.interaction.yields, 0);
    EXPECT_FALSE(run.RunInProgress());
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(window.progressCaption, QStringLiteral("Progress Bar"));
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "doc2.docx", "master.docx"}));
}

struct MarkerCase {
    const char* name;
    QString marker;
    bool clearedDuringRun;
    QString expectedMessage; // %1 stands for the master's path
    int instances;           // for two documents
};

class MissingMarkerTest : public RunTestBase, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MissingMarkerTest, LeavesTheMasterByteForByteAndSaysWhy)
{
    const MarkerCase& row = GetParam();
    listDocuments(2);
    window.text1.setText(row.marker);
    if (row.clearedDuringRun)
        window.interaction.onYield = [&] { window.text1.clear(); };
    const QByteArray before = fileBytes(master);
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    const QStringList messages = window.interaction.plainMessageTexts();
    ASSERT_EQ(messages.size(), 1);
    const QString expected = row.expectedMessage.contains(QStringLiteral("%1"))
        ? row.expectedMessage.arg(QDir::toNativeSeparators(master))
        : row.expectedMessage;
    EXPECT_EQ(messages[0], expected);
    EXPECT_TRUE(window.interaction.messages.size() == 1u) << "no error report";
    EXPECT_EQ(recording.instancesStarted(), row.instances);
    EXPECT_FALSE(run.RunInProgress());
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "doc2.docx", "master.docx"}));
}

const QString notFound = QStringLiteral(
    "The text \"Nowhere in the master\" was not found in the master file:\r\n%1\r\n\r\nThe master file was not changed. "
    "Check the text in the box \"Insert Files After This or These Characters In Master File\" and start again.");
const QString noMarker = QStringLiteral(
    "There is no text to insert the files after. Type it in the box \"Insert Files After This or These Characters In "
    "Master File\" and start again. Nothing was changed.");

INSTANTIATE_TEST_SUITE_P(
    Markers, MissingMarkerTest,
    ::testing::Values(MarkerCase{"NotInTheMaster", QStringLiteral("Nowhere in the master"), false, notFound, 2 * 2 + 1},
                      MarkerCase{"EmptyAtTheStart", QString(), false, noMarker, 0},
                      MarkerCase{"ClearedDuringTheRun", Marker, true, noMarker, 2 * 2 + 1}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    QStringList listed;          // fixture names; "missing" is a path that does not exist
    QList<int> expectedDocuments; // numbers of the documents that reach the master, in order
    int expectedNewPages;         // page breaks are on: one new page between each two of them
};

class UnreadableDocumentTest : public RunTestBase, public ::testing::WithParamInterface<UnreadableCase> {};

// An unreadable document is reported by the copy operation and contributes nothing: not the
// previous document again, not what the user had on the clipboard.
TEST_P(UnreadableDocumentTest, ContributesNothing)
{
    const UnreadableCase& row = GetParam();
    QStringList paths;
    int unreadable = 0;
    for (const QString& name : row.listed) {
        if (name == QStringLiteral("missing")) {
            paths.append(workspace.path(QStringLiteral("vanished.docx")));
            ++unreadable;
        } else if (name == QStringLiteral("not_a_document.docx")) {
            paths.append(workspace.copy(name));
            ++unreadable;
        } else {
            paths.append(workspace.copy(name));
        }
    }
    window.addDocuments(paths);
    window.check3.setChecked(true);
    // The user's own clipboard holds document 4.
    TransferOperations(window.controls()).CopyDocumentByFile(workspace.copy(QStringLiteral("doc4.docx"), QStringLiteral("users.docx")));
    ASSERT_TRUE(window.interaction.messages.empty());

    makeRun().PushButton2_Click();

    std::vector<int> expectedReports;
    for (int i = 0; i < unreadable; ++i)
        expectedReports.insert(expectedReports.end(), {106, 108, 112, 116});
    EXPECT_EQ(reportedLines(window.interaction, CopyLocation), expectedReports);
    EXPECT_EQ(window.interaction.messages.size(), expectedReports.size() + 1) << "no other report, then \"Done.\"";

    QStringList inserted;
    for (int n : row.expectedDocuments)
        inserted += documentTexts(n);
    const DocumentReadBack readBack = readDocument(master);
    EXPECT_EQ(withoutEmpty(readBack.texts()), masterWith(inserted));
    EXPECT_EQ(readBack.newPages(), row.expectedNewPages);
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
    EXPECT_FALSE(QFile::exists(workspace.path(QStringLiteral("temp.doc"))));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, UnreadableDocumentTest,
    ::testing::Values(UnreadableCase{"VanishedFirst", {"missing", "doc1.docx", "doc2.docx"}, {1, 2}, 1},
                      UnreadableCase{"VanishedInTheMiddle", {"doc1.docx", "missing", "doc2.docx"}, {1, 2}, 1},
                      UnreadableCase{"VanishedLast", {"doc1.docx", "doc2.docx", "missing"}, {1, 2}, 1},
                      UnreadableCase{"LastTwoVanished", {"doc1.docx", "doc2.docx", "missing", "missing"}, {1, 2}, 1},
                      UnreadableCase{"NotADocument", {"doc1.docx", "not_a_document.docx", "doc3.docx"}, {1, 3}, 1}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(RunFaultTest, NoReadableDocumentLeavesTheMasterAlone)
{
    window.addDocuments({workspace.path(QStringLiteral("vanished.docx")), workspace.copy(QStringLiteral("not_a_document.docx"))});
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    EXPECT_EQ(window.interaction.plainMessageTexts().last(),
              QStringLiteral("None of the files to be inserted could be read, so the master file was not changed:\r\n")
                  + QDir::toNativeSeparators(master));
    EXPECT_EQ(workspace.entries(), (QStringList{"master.docx", "not_a_document.docx"}));
}

TEST_F(RunFaultTest, MasterThatIsNoDocumentIsReportedAndLeftAlone)
{
    listDocuments(1);
    QFile::remove(master);
    master = workspace.copy(QStringLiteral("not_a_document.docx"), QStringLiteral("master.docx"));
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    const std::vector<int> lines = reportedLines(window.interaction, RunLocation);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), 144);
    EXPECT_TRUE(window.interaction.plainMessageTexts().last().startsWith(QStringLiteral("The files could not be inserted, so the master file was not changed")));
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "master.docx"}));
}

TEST_F(RunFaultTest, MasterListedAmongTheDocumentsStopsBeforeAnythingIsTouched)
{
    listDocuments(1);
    window.addDocuments({master});
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_TRUE(window.interaction.messageTexts().value(0).startsWith(QStringLiteral("The master file is also in the list")));
    EXPECT_EQ(window.interaction.messages.size(), 1u);
    EXPECT_EQ(recording.instancesStarted(), 0);
    EXPECT_EQ(fileBytes(master), before);
}

struct LockedCase {
    const char* name;
    QString lockFile; // beside the master or a listed document
    MessageAnswer answer;
    bool proceeds;
};

class OpenElsewhereRunTest : public RunTestBase, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(OpenElsewhereRunTest, AsksBeforeWritingAndNoLeavesEverythingAlone)
{
    listDocuments(2);
    QFile lock(workspace.path(GetParam().lockFile));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    window.interaction.messageAnswers.push_back(GetParam().answer);
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    const QStringList messages = window.interaction.messageTexts();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("These files may be open in another program:")));
    if (GetParam().proceeds) {
        EXPECT_EQ(messages.last(), QStringLiteral("Done."));
        EXPECT_NE(fileBytes(master), before);
    } else {
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(recording.instancesStarted(), 0);
        EXPECT_EQ(fileBytes(master), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, OpenElsewhereRunTest,
    ::testing::Values(LockedCase{"MasterOpenAnsweredNo", QStringLiteral(".~lock.master.docx#"), MessageAnswer::No, false},
                      LockedCase{"DocumentOpenAnsweredYes", QStringLiteral("~$doc2.docx"), MessageAnswer::Yes, true}),
    [](const ::testing::TestParamInfo<LockedCase>& info) { return std::string(info.param.name); });

TEST_F(RunFaultTest, MarkerOutsideAsciiIsFound)
{
    QFile::remove(master);
    master = workspace.copy(QStringLiteral("master_unicode.docx"), QStringLiteral("master.docx"));
    listDocuments(2);
    window.text1.setText(QStringLiteral("«einfügen ✓»")); // found whatever the letter case

    makeRun().PushButton2_Click();

    const QStringList expected = QStringList{QStringLiteral("Master opening paragraph"), QStringLiteral("Vorher «Einfügen ✓»")}
        + documentTexts(1) + documentTexts(2) + QStringList{QStringLiteral(" nachher"), QStringLiteral("Master closing paragraph")};
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), expected);
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
}

// Entries removed while the run yields: the positions beyond the shortened list are reported
// and contribute nothing, so no document goes in twice.
TEST_F(RunFaultTest, ListShortenedDuringTheRun)
{
    listDocuments(4);
    window.interaction.onYield = [&] {
        while (window.listView1.topLevelItemCount() > 2)
            delete window.listView1.takeTopLevelItem(2);
    };

    makeRun().PushButton2_Click();

    EXPECT_EQ(reportedLines(window.interaction, RunLocation), (std::vector<int>{114, 114}));
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(documentTexts(1) + documentTexts(2)));
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
}

// A few hundred documents: all of them in order, one yield per document, nothing left behind.
TEST_F(RunFaultTest, SeveralHundredDocuments)
{
    const QDir many(QDir(fixtureFolder()).filePath(QStringLiteral("many")));
    const QStringList names = many.entryList({QStringLiteral("*.docx")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 300);
    QStringList paths;
    QStringList expected;
    for (const QString& name : names) {
        paths.append(many.filePath(name));
        expected.append(QStringLiteral("Many %1").arg(paths.size(), 3, 10, QLatin1Char('0')));
    }
    window.addDocuments(paths);

    makeRun().PushButton2_Click();

    EXPECT_EQ(window.interaction.yields, static_cast<int>(paths.size()) + 1);
    EXPECT_EQ(recording.instancesStarted(), 2 * static_cast<int>(paths.size()) + 2);
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(expected));
    EXPECT_EQ(workspace.entries(), QStringList{"master.docx"});
    EXPECT_EQ(window.interaction.plainMessageTexts(), QStringList{QStringLiteral("Done.")});
}

} // namespace
} // namespace tessolvane::run::test
