// The files around a run: the free name of the temporary document, lock files that show a
// document open in a word processor, and the master checks made before anything is touched.

#include "run/OpenElsewhere.h"
#include "run/RunChecks.h"
#include "RunFixture.h"
#include "run/TemporaryDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace tessolvane::run::test {
namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

struct TemporaryNameCase {
    const char* name;
    QStringList existing;
    QString expected;
};

class TemporaryDocumentTest : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryDocumentTest, TakesTheFirstFreeName)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    for (const QString& name : GetParam().existing) {
        if (name == QStringLiteral("link:temp.doc"))
            ASSERT_TRUE(QFile::link(folder + QStringLiteral("nowhere"), folder + QStringLiteral("temp.doc")));
        else
            touch(folder + name);
    }

    EXPECT_EQ(freeTemporaryDocumentPath(folder), folder + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryDocumentTest,
    ::testing::Values(TemporaryNameCase{"FolderEmpty", {}, QStringLiteral("temp.doc")},
                      TemporaryNameCase{"TempDocTaken", {QStringLiteral("temp.doc")}, QStringLiteral("temp-2.doc")},
                      TemporaryNameCase{"TwoTaken", {QStringLiteral("temp.doc"), QStringLiteral("temp-2.doc")}, QStringLiteral("temp-3.doc")},
                      TemporaryNameCase{"DanglingLink", {QStringLiteral("link:temp.doc")}, QStringLiteral("temp-2.doc")},
                      TemporaryNameCase{"OtherLetterCaseIsAnotherName", {QStringLiteral("TEMP.DOC")}, QStringLiteral("temp.doc")}),
    [](const ::testing::TestParamInfo<TemporaryNameCase>& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    QString document;
    QString lockFile; // "" for none
    bool open;
};

class LockFileTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFileTest, FindsTheLockFilesOfWordProcessors)
{
    QTemporaryDir dir;
    const QString document = QDir(dir.path()).filePath(GetParam().document);
    touch(document);
    if (!GetParam().lockFile.isEmpty())
        touch(QDir(dir.path()).filePath(GetParam().lockFile));

    const QList<OpenFile> open = filesOpenElsewhere({document, document});

    if (!GetParam().open) {
        EXPECT_TRUE(open.isEmpty());
        return;
    }
    ASSERT_EQ(open.size(), 1) << "each file once";
    EXPECT_EQ(open[0].path, document);
    EXPECT_EQ(open[0].lockFile, GetParam().lockFile);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LockFileTest,
    ::testing::Values(LockCase{"NoLock", QStringLiteral("Master.docx"), {}, false},
                      LockCase{"OfficeSuiteLock", QStringLiteral("Master.docx"), QStringLiteral(".~lock.Master.docx#"), true},
                      LockCase{"WordLockWholeName", QStringLiteral("Memo.docx"), QStringLiteral("~$Memo.docx"), true},
                      LockCase{"WordLockShortenedName", QStringLiteral("Quarterly report.docx"), QStringLiteral("~$arterly report.docx"), true},
                      LockCase{"LockOfAnotherFile", QStringLiteral("Master.docx"), QStringLiteral(".~lock.Other.docx#"), false},
                      LockCase{"NameWithSpacesAndUmlauts", QStringLiteral("Bericht für Mai.docx"), QStringLiteral(".~lock.Bericht für Mai.docx#"), true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST(OpenElsewhereTest, QuestionNamesEachOpenFileAndItsLockFileAndShortensLongLists)
{
    QList<OpenFile> files;
    for (int n = 1; n <= 12; ++n)
        files.append(OpenFile{QStringLiteral("/docs/file%1.docx").arg(n), QStringLiteral(".~lock.file%1.docx#").arg(n)});

    const QString question = openElsewhereQuestion(files);

    EXPECT_TRUE(question.startsWith(QStringLiteral("These files may be open in a word processor:\r\n")));
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(QStringLiteral("/docs/file10.docx"))));
    EXPECT_TRUE(question.contains(QStringLiteral(".~lock.file10.docx#")));
    EXPECT_FALSE(question.contains(QStringLiteral("file11.docx")));
    EXPECT_TRUE(question.contains(QStringLiteral("and 2 more")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("\r\n\r\nWould you like to proceed anyway?")));
    for (const char* windowsOnly : {"Task Manager", "WINWORD", "Ctrl+Alt+Del"})
        EXPECT_FALSE(question.contains(QLatin1String(windowsOnly))) << windowsOnly;
}

TEST(MasterProblemTest, NamesTheReasonTheMasterCannotBeWritten)
{
    QTemporaryDir dir;
    const QString master = QDir(dir.path()).filePath(QStringLiteral("master.docx"));
    touch(master);
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other.docx"));
    touch(other);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    EXPECT_TRUE(masterProblem(master, {other}).isEmpty());
    EXPECT_EQ(masterProblem(QString(), {other}),
              QStringLiteral("No master file is selected. Select the master file first (\"Select Master File\"), then "
                             "start again. Nothing was changed."));
    EXPECT_TRUE(masterProblem(master, {QDir(dir.path()).filePath(QStringLiteral("sub/../master.docx"))})
                    .startsWith(QStringLiteral("The master file is also in the list")));
    EXPECT_TRUE(masterProblem(QDir(dir.path()).filePath(QStringLiteral("gone.docx")), {})
                    .startsWith(QStringLiteral("The master file no longer exists")));

    const QString link = QDir(dir.path()).filePath(QStringLiteral("link.docx"));
    ASSERT_TRUE(QFile::link(master, link));
    EXPECT_FALSE(masterProblem(master, {link}).isEmpty()) << "a link to the master is the master";
}

TEST(MasterProblemTest, FolderChosenAsMasterStopsTheRun)
{
    QTemporaryDir dir;
    EXPECT_TRUE(masterProblem(dir.path(), {}).startsWith(QStringLiteral("The master file is a folder")));
}

// Refused before anything is read, for the superuser too: the save would refuse it.
TEST(MasterProblemTest, ReadOnlyFileStopsTheRun)
{
    QTemporaryDir dir;
    const QString master = QDir(dir.path()).filePath(QStringLiteral("master.docx"));
    touch(master);
    QFile::setPermissions(master, QFile::ReadOwner);
    EXPECT_TRUE(masterProblem(master, {}).startsWith(QStringLiteral("The master file is read-only")));
}

TEST(MasterProblemTest, ReadOnlyFolderStopsTheRun)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser can write to read-only folders";
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString master = QDir(folder).filePath(QStringLiteral("master.docx"));
    touch(master);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(masterProblem(master, {}).startsWith(QStringLiteral("The folder of the master file cannot be written to")));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace tessolvane::run::test
