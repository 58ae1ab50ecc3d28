// What the run does with bad input and the faults it guards against: the master is either fully
// written or left byte for byte as it was, the user is told why, and no temporary file stays.

#include "RunTestBase.h"
#include "run/TransferOperations.h"

#include "shell/ProcedureGuard.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <utility>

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

TEST_F(RunFaultTest, NoMasterSaysToSelectOneAndTouchesNothing)
{
    listDocuments(2);
    window.listView2.clear();
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    EXPECT_EQ(window.interaction.messageTexts(),
              QStringList{QStringLiteral("No master file is selected. Select the master file first (\"Select Master "
                                         "File\"), then start again. Nothing was changed.")})
        << "one plain message: no error report, no \"Done.\"";
    EXPECT_EQ(window.interaction.messages[0].caption, ApplicationTitle);
    EXPECT_TRUE(recording.calls().empty());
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
    // Fixture names; "vanishing" is a document removed, "overwritten" one that stops being a
    // document, once the run has begun (at its first yield, after the documents were read).
    QStringList listed;
    QList<int> expectedDocuments; // numbers of the documents that reach the master, in order
    int expectedNewPages;         // page breaks are on: one new page between each two of them
};

class UnreadableDocumentTest : public RunTestBase, public ::testing::WithParamInterface<UnreadableCase> {};

// A document that cannot be read when the gathering reaches it is reported by the copy operation
// and contributes nothing (not the previous document again, not what the user had on the
// clipboard), and the run ends by naming it instead of saying "Done.".
TEST_P(UnreadableDocumentTest, FailingDuringTheGatheringContributesNothingAndIsNamed)
{
    const UnreadableCase& row = GetParam();
    QStringList paths;
    QStringList failing;
    QStringList overwritten;
    for (const QString& name : row.listed) {
        if (name == QStringLiteral("vanishing") || name == QStringLiteral("overwritten")) {
            paths.append(workspace.copy(QStringLiteral("doc4.docx"), QStringLiteral("%1-%2.docx").arg(name).arg(paths.size() + 1)));
            failing.append(paths.last());
            if (name == QStringLiteral("overwritten"))
                overwritten.append(paths.last());
        } else {
            paths.append(workspace.copy(name));
        }
    }
    window.addDocuments(paths);
    window.check3.setChecked(true);
    // The user's own clipboard holds document 4.
    TransferOperations(window.controls()).CopyDocumentByFile(workspace.copy(QStringLiteral("doc4.docx"), QStringLiteral("users.docx")));
    ASSERT_TRUE(window.interaction.messages.empty());
    const QByteArray notADocument = fileBytes(QDir(fixtureFolder()).filePath(QStringLiteral("not_a_document.docx")));
    bool begun = false;
    window.interaction.onYield = [&] {
        if (std::exchange(begun, true))
            return;
        for (const QString& path : std::as_const(failing)) {
            QFile::remove(path);
            if (overwritten.contains(path)) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(notADocument);
            }
        }
    };

    makeRun().PushButton2_Click();

    std::vector<int> expectedReports;
    for (qsizetype i = 0; i < failing.size(); ++i)
        expectedReports.insert(expectedReports.end(), {106, 108, 112, 116});
    EXPECT_EQ(reportedLines(window.interaction, CopyLocation), expectedReports);
    EXPECT_EQ(window.interaction.errorReports().size(), expectedReports.size()) << "no other report";

    QStringList inserted;
    for (int n : row.expectedDocuments)
        inserted += documentTexts(n);
    const DocumentReadBack readBack = readDocument(master);
    EXPECT_EQ(withoutEmpty(readBack.texts()), masterWith(inserted));
    EXPECT_EQ(readBack.newPages(), row.expectedNewPages);
    QString named;
    for (const QString& path : std::as_const(failing))
        named += QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    // When the first document is missing, the gathered ones may bring warnings before it.
    const QStringList closing = window.interaction.plainMessageTexts();
    EXPECT_EQ(closing.value(closing.size() - 1),
              QStringLiteral("These files could not be inserted:\r\n%1\r\nThe master file was saved with the others:\r\n%2")
                  .arg(named, QDir::toNativeSeparators(master)));
    EXPECT_FALSE(closing.contains(QStringLiteral("Done."))) << "no \"Done.\" after a loss";
    EXPECT_FALSE(QFile::exists(workspace.path(QStringLiteral("temp.doc"))));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, UnreadableDocumentTest,
    ::testing::Values(UnreadableCase{"VanishedFirst", {"vanishing", "doc1.docx", "doc2.docx"}, {1, 2}, 1},
                      UnreadableCase{"VanishedInTheMiddle", {"doc1.docx", "vanishing", "doc2.docx"}, {1, 2}, 1},
                      UnreadableCase{"VanishedLast", {"doc1.docx", "doc2.docx", "vanishing"}, {1, 2}, 1},
                      UnreadableCase{"LastTwoVanished", {"doc1.docx", "doc2.docx", "vanishing", "vanishing"}, {1, 2}, 1},
                      UnreadableCase{"NoLongerADocument", {"doc1.docx", "overwritten", "doc3.docx"}, {1, 3}, 1}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

struct FoundBeforeCase {
    const char* name;
    QStringList listed; // fixture names; "missing" is a path that does not exist
    std::optional<MessageAnswer> answer; // nothing: the question is left to its default
    QList<int> expectedDocuments; // empty: the master stays as it was
};

class UnreadableFoundBeforeTest : public RunTestBase, public ::testing::WithParamInterface<FoundBeforeCase> {};

// Documents that cannot be read are found before the gathering: one question names each with its
// reason; only Yes inserts the others, with no report for those left out, and names them at the
// end. No (the default) changes nothing.
TEST_P(UnreadableFoundBeforeTest, OneQuestionNamesThemAndOnlyYesInsertsTheOthers)
{
    const FoundBeforeCase& row = GetParam();
    QStringList paths;
    QStringList unreadable;
    for (const QString& name : row.listed) {
        if (name == QStringLiteral("missing"))
            paths.append(workspace.path(QStringLiteral("missing.docx")));
        else
            paths.append(workspace.copy(name));
        if (!name.startsWith(QStringLiteral("doc")))
            unreadable.append(paths.last());
    }
    window.addDocuments(paths);
    if (row.answer)
        window.interaction.messageAnswers.push_back(*row.answer);
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    const std::vector<MessageRequest>& messages = window.interaction.messages;
    ASSERT_FALSE(messages.empty());
    const MessageRequest& question = messages[0];
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("These files cannot be read, so they would not be inserted:\r\n")));
    for (const QString& path : std::as_const(unreadable))
        EXPECT_TRUE(question.text.contains(QDir::toNativeSeparators(path) + QStringLiteral(": "))) << path.toStdString();
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("\r\nWould you like to insert the other files anyway?")));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(question.caption, ApplicationTitle);
    EXPECT_TRUE(window.interaction.errorReports().empty());
    EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(workspace.entries().filter(QStringLiteral("temp")), QStringList());

    if (row.expectedDocuments.isEmpty()) {
        EXPECT_EQ(messages.size(), 1u) << "nothing after No";
        EXPECT_EQ(fileBytes(master), before);
        EXPECT_EQ(recording.instancesStarted(), 0);
        return;
    }
    QStringList inserted;
    for (int n : row.expectedDocuments)
        inserted += documentTexts(n);
    EXPECT_EQ(withoutEmpty(readDocument(master).texts()), masterWith(inserted));
    QString named;
    for (const QString& path : std::as_const(unreadable))
        named += QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    EXPECT_EQ(window.interaction.messageTexts().last(),
              QStringLiteral("These files could not be inserted:\r\n%1\r\nThe master file was saved with the others:\r\n%2")
                  .arg(named, QDir::toNativeSeparators(master)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnreadableFoundBeforeTest,
    ::testing::Values(FoundBeforeCase{"MissingAnsweredYes", {"doc1.docx", "missing", "doc2.docx"}, MessageAnswer::Yes, {1, 2}},
                      FoundBeforeCase{"TwoAnsweredYes", {"not_a_document.docx", "doc1.docx", "missing", "doc3.docx"}, MessageAnswer::Yes, {1, 3}},
                      FoundBeforeCase{"NotADocumentAnsweredNo", {"doc1.docx", "not_a_document.docx", "doc2.docx"}, MessageAnswer::No, {}},
                      FoundBeforeCase{"QuestionClosed", {"doc1.docx", "missing"}, MessageAnswer::Closed, {}},
                      FoundBeforeCase{"DefaultIsNo", {"missing", "doc2.docx"}, std::nullopt, {}}),
    [](const ::testing::TestParamInfo<FoundBeforeCase>& info) { return std::string(info.param.name); });

TEST_F(RunFaultTest, NoDocumentReadableBeforeTheRunLeavesEverythingAlone)
{
    const QString missing = workspace.path(QStringLiteral("vanished.docx"));
    const QString notADocument = workspace.copy(QStringLiteral("not_a_document.docx"));
    window.addDocuments({missing, notADocument});
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    const QStringList messages = window.interaction.messageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("None of the files to be inserted can be read:\r\n")
                                       + QDir::toNativeSeparators(missing) + QStringLiteral(": ")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\r\n") + QDir::toNativeSeparators(notADocument) + QStringLiteral(": ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\r\nNothing was changed.")));
    EXPECT_EQ(recording.instancesStarted(), 0);
    EXPECT_EQ(workspace.entries(), (QStringList{"master.docx", "not_a_document.docx"}));
}

TEST_F(RunFaultTest, NoDocumentReadDuringTheGatheringLeavesTheMasterAlone)
{
    const QStringList documents = listDocuments(2);
    window.interaction.onYield = [&] {
        for (const QString& document : documents)
            QFile::remove(document);
    };
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    EXPECT_EQ(window.interaction.plainMessageTexts().last(),
              QStringLiteral("None of the files to be inserted could be read, so the master file was not changed:\r\n")
                  + QDir::toNativeSeparators(master));
    EXPECT_EQ(workspace.entries(), QStringList{"master.docx"});
}

TEST_F(RunFaultTest, MasterThatIsNoDocumentIsNamedBeforeAnythingIsTouched)
{
    listDocuments(1);
    QFile::remove(master);
    master = workspace.copy(QStringLiteral("not_a_document.docx"), QStringLiteral("master.docx"));
    const QByteArray before = fileBytes(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), before);
    const QStringList messages = window.interaction.messageTexts();
    ASSERT_EQ(messages.size(), 1) << "one message, no error report";
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The master file cannot be used:\r\n") + QDir::toNativeSeparators(master)
                                       + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(".\r\n\r\nNothing was changed.")));
    EXPECT_EQ(recording.instancesStarted(), 0);
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", "master.docx"}));
}

// A master the run could read but not write back without losing what it inserts (pictures,
// tables): one message before anything is touched.
struct UnwritableMasterCase {
    const char* name;
    const char* fileName;
    QByteArray bytes;
};

void PrintTo(const UnwritableMasterCase& row, std::ostream* out)
{
    *out << row.name;
}

class UnwritableMasterTest : public RunTestBase, public ::testing::WithParamInterface<UnwritableMasterCase> {};

TEST_P(UnwritableMasterTest, StopsTheRunWithOneMessageBeforeAnythingIsTouched)
{
    const UnwritableMasterCase& row = GetParam();
    listDocuments(1);
    QFile::remove(master);
    master = workspace.path(QString::fromLatin1(row.fileName));
    QFile file(master);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.bytes);
    file.close();
    window.setMaster(master);

    makeRun().PushButton2_Click();

    EXPECT_EQ(fileBytes(master), row.bytes);
    const QStringList messages = window.interaction.messageTexts();
    ASSERT_EQ(messages.size(), 1) << "one message, no error report";
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The master file cannot be used:\r\n") + QDir::toNativeSeparators(master)
                                       + QStringLiteral("\r\n\r\n")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\r\n\r\nNothing was changed.")));
    EXPECT_EQ(recording.instancesStarted(), 0);
    EXPECT_EQ(workspace.entries(), (QStringList{"doc1.docx", QString::fromLatin1(row.fileName)}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, UnwritableMasterTest,
    ::testing::Values(UnwritableMasterCase{"PlainText", "master.txt", QByteArray("Before the marker [[INSERT]] after it.\n")},
                      UnwritableMasterCase{"WebPage", "master.htm",
                                           QByteArray("<!DOCTYPE html>\n<html><head><title>Master</title></head>"
                                                      "<body><p>Before the marker [[INSERT]] after it.</p></body></html>\n")}),
    [](const auto& info) { return std::string(info.param.name); });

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
    InsertionRun run = makeRun();

    run.PushButton2_Click();

    const QStringList messages = window.interaction.messageTexts();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("These files may be open in a word processor:")));
    EXPECT_EQ(messages.filter(QStringLiteral("may be open")).size(), 1) << "one question, asked once";
    EXPECT_FALSE(run.RunInProgress());
    if (GetParam().proceeds) {
        EXPECT_EQ(messages.last(), QStringLiteral("Done."));
        EXPECT_NE(fileBytes(master), before);
    } else {
        EXPECT_EQ(messages.size(), 1) << "no message after No";
        EXPECT_TRUE(recording.calls().empty());
        EXPECT_EQ(fileBytes(master), before);
        EXPECT_EQ(window.pointer.mode(), PointerMode::Default);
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
