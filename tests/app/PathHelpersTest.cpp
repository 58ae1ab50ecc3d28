#include "ScriptedInteraction.h"
#include "shell/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace tessolvane {
namespace {

struct PathCase {
    const char* name;
    PathStyle style;
    const char* path;
    const char* expected;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const PathCase& row, std::ostream* out)
{
    *out << row.name;
}


std::string caseName(const ::testing::TestParamInfo<PathCase>& info)
{
    return info.param.name;
}

class FileNameOfPathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(FileNameOfPathCases, GivesTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(FileNameOfPath(GetParam().path, GetParam().style), QString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(PathHelpers, FileNameOfPathCases,
                         ::testing::Values(PathCase{"WindowsFullPath", PathStyle::Windows, R"(C:\a\b.doc)", "b.doc"},
                                           PathCase{"WindowsNameOnly", PathStyle::Windows, "b.doc", "b.doc"},
                                           PathCase{"WindowsTrailingSeparator", PathStyle::Windows, R"(C:\a\)", ""},
                                           PathCase{"WindowsIgnoresSlash", PathStyle::Windows, "C:/a/b.doc", "C:/a/b.doc"},
                                           PathCase{"Empty", PathStyle::Windows, "", ""},
                                           PathCase{"PosixFullPath", PathStyle::Posix, "/a/b.doc", "b.doc"},
                                           PathCase{"PosixNameOnly", PathStyle::Posix, "b.doc", "b.doc"},
                                           PathCase{"PosixTrailingSeparator", PathStyle::Posix, "/a/", ""},
                                           PathCase{"NativeIsPosixHere", PathStyle::Native, "/a/b.doc", "b.doc"}),
                         caseName);

class FolderOfPathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(FolderOfPathCases, KeepsTheLastSeparator)
{
    EXPECT_EQ(FolderOfPath(GetParam().path, GetParam().style), QString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(PathHelpers, FolderOfPathCases,
                         ::testing::Values(PathCase{"WindowsFullPath", PathStyle::Windows, R"(C:\a\b.doc)", R"(C:\a\)"},
                                           PathCase{"WindowsNameOnly", PathStyle::Windows, "b.doc", ""},
                                           PathCase{"WindowsRootFile", PathStyle::Windows, R"(C:\b.doc)", R"(C:\)"},
                                           PathCase{"PosixFullPath", PathStyle::Posix, "/a/b.doc", "/a/"},
                                           PathCase{"PosixNameOnly", PathStyle::Posix, "b.doc", ""},
                                           PathCase{"PosixRootFile", PathStyle::Posix, "/b.doc", "/"}),
                         caseName);

TEST(PathHelpers, FolderOfPathOverflowsBeyondPosition32767)
{
    const QString fits = QString(32766, QLatin1Char('a')) + QStringLiteral("\\b.doc"); // separator at 32767
    EXPECT_EQ(FolderOfPath(fits, PathStyle::Windows).size(), 32767);
    const QString tooLong = QString(32767, QLatin1Char('a')) + QStringLiteral("\\b.doc"); // separator at 32768
    EXPECT_THROW(FolderOfPath(tooLong, PathStyle::Windows), std::overflow_error);
}

class NormalizePathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalizePathCases, RepairsDoubledSeparators)
{
    EXPECT_EQ(NormalizePath(GetParam().path, GetParam().style), QString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    PathHelpers, NormalizePathCases,
    ::testing::Values(PathCase{"WindowsDoubledAfterDrive", PathStyle::Windows, R"(C:\\a.doc)", R"(C:\a.doc)"},
                      PathCase{"WindowsNetworkPathKeepsLeadingPair", PathStyle::Windows, R"(\\server\share\\a.doc)",
                               R"(\\server\share\a.doc)"},
                      PathCase{"WindowsThreeLeadingBecomeTwo", PathStyle::Windows, R"(\\\server\a.doc)", R"(\\server\a.doc)"},
                      PathCase{"WindowsOneLeadingBecomesTwo", PathStyle::Windows, R"(\dir\a.doc)", R"(\\dir\a.doc)"},
                      PathCase{"WindowsEmpty", PathStyle::Windows, "", ""},
                      PathCase{"WindowsRunOfThreeKeepsTwo", PathStyle::Windows, R"(C:\a\\\b.doc)", R"(C:\a\\b.doc)"},
                      PathCase{"WindowsRunOfFiveKeepsThree", PathStyle::Windows, R"(C:\a\\\\\b.doc)", R"(C:\a\\\b.doc)"},
                      PathCase{"WindowsOnlySeparators", PathStyle::Windows, R"(\\\\)", R"(\\)"},
                      PathCase{"WindowsUntouched", PathStyle::Windows, R"(C:\a\b.doc)", R"(C:\a\b.doc)"},
                      PathCase{"PosixDoubledInside", PathStyle::Posix, "/home//a.doc", "/home/a.doc"},
                      PathCase{"PosixLeadingPairBecomesOne", PathStyle::Posix, "//home/a.doc", "/home/a.doc"},
                      PathCase{"PosixLeadingRunBecomesOne", PathStyle::Posix, "///home/a.doc", "/home/a.doc"},
                      PathCase{"PosixRunOfThreeKeepsTwo", PathStyle::Posix, "a///b.doc", "a//b.doc"},
                      PathCase{"PosixRelative", PathStyle::Posix, "a//b.doc", "a/b.doc"},
                      PathCase{"PosixEmpty", PathStyle::Posix, "", ""},
                      PathCase{"PosixRootOnly", PathStyle::Posix, "//", "/"},
                      PathCase{"NativeIsPosixHere", PathStyle::Native, "//home//a.doc", "/home/a.doc"}),
    caseName);

class FileSystemHelpers : public ::testing::Test {
protected:
    QString make(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    QTemporaryDir folder;
    test::ScriptedInteraction interaction;
};

TEST_F(FileSystemHelpers, FileExistsAnswersForFilesAndFoldersOnly)
{
    EXPECT_TRUE(FileExists(make("a.doc")));
    EXPECT_TRUE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(folder.filePath("missing.doc")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileSystemHelpers, IsFolderIsFalseForFilesAndMissingPaths)
{
    EXPECT_TRUE(IsFolder(folder.path()));
    EXPECT_FALSE(IsFolder(make("a.doc")));
    EXPECT_FALSE(IsFolder(folder.filePath("missing")));
    EXPECT_FALSE(IsFolder(QString()));
}

TEST_F(FileSystemHelpers, RemoveFileYieldsThenDeletesEvenReadOnlyFiles)
{
    const QString path = make("temp.doc");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    bool existedAtYield = false;
    interaction.onYield = [&] { existedAtYield = QFile::exists(path); };

    RemoveFile(path, interaction);

    EXPECT_TRUE(existedAtYield);
    EXPECT_EQ(interaction.yields, 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FileSystemHelpers, RemoveFileIsQuietForMissingFilesAndLeavesFoldersAlone)
{
    EXPECT_NO_THROW(RemoveFile(folder.filePath("missing.doc"), interaction));
    QDir(folder.path()).mkdir("sub");
    RemoveFile(folder.filePath("sub"), interaction);
    EXPECT_TRUE(IsFolder(folder.filePath("sub")));
}

TEST_F(FileSystemHelpers, RemoveFileSwallowsAFailingYield)
{
    const QString path = make("temp.doc");
    interaction.onYield = [] { throw std::runtime_error("window closed"); };
    EXPECT_NO_THROW(RemoveFile(path, interaction));
}

} // namespace
} // namespace tessolvane
