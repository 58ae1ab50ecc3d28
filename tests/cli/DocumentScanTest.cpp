#include "cli/DocumentScan.h"
#include "UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using cli::scanDocuments;

namespace {

class DocumentScanTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("tessolvane-scan-" + std::to_string(::getpid()) + "-"
                                             + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    void touch(const std::string& relative)
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // The scan's files, relative to the root, for readable comparisons.
    std::vector<std::string> scan(const std::vector<std::string>& relativeItems, const std::string& extension = "docx")
    {
        std::vector<std::string> items;
        for (const std::string& item : relativeItems)
            items.push_back((root_ / item).string());
        std::vector<std::string> relative;
        for (const std::string& file : scanDocuments(items, extension).files)
            relative.push_back(fs::path(file).lexically_relative(root_).string());
        return relative;
    }

    fs::path root_;
};

TEST_F(DocumentScanTest, FolderIsBreadthFirstAndSortedByName)
{
    for (const char* file : {"R/b.docx", "R/a.docx", "R/B/z.docx", "R/A/A2/d.docx", "R/A/A1/c.docx", "R/A/y.docx"})
        touch(file);
    EXPECT_EQ(scan({"R"}), (std::vector<std::string>{"R/a.docx", "R/b.docx", "R/A/y.docx", "R/B/z.docx",
                                                      "R/A/A1/c.docx", "R/A/A2/d.docx"}));
}

// The window's rule: lock files and hidden files are left out, but folders are scanned whatever
// their names begin with; names are sorted ignoring case.
TEST_F(DocumentScanTest, LeavesOutLockFilesHiddenFilesAndOtherExtensions)
{
    for (const char* file : {"R/keep.docx", "R/KEEP2.DOCX", "R/~$keep.docx", "R/.hidden.docx", "R/notes.txt",
                             "R/old.doc", "R/.cache/inside.docx", "R/~tmp/inside.docx"})
        touch(file);
    EXPECT_EQ(scan({"R"}), (std::vector<std::string>{"R/keep.docx", "R/KEEP2.DOCX", "R/.cache/inside.docx",
                                                      "R/~tmp/inside.docx"}));
}

TEST_F(DocumentScanTest, SubfoldersWithOddNamesAreLeftOut)
{
    for (const char* file : {"R/a.docx", "R/why?/b.docx", "R/tab\tname/c.docx", "R/plain/d.docx"})
        touch(file);
    EXPECT_EQ(scan({"R"}), (std::vector<std::string>{"R/a.docx", "R/plain/d.docx"}));
}

TEST_F(DocumentScanTest, FolderGivenWithATrailingSlashGivesTheSamePaths)
{
    touch("R/a.docx");
    touch("R/S/b.docx");
    const std::vector<std::string> expected{(root_ / "R/a.docx").string(), (root_ / "R/S/b.docx").string()};
    EXPECT_EQ(scanDocuments({(root_ / "R").string()}, "docx").files, expected);
    EXPECT_EQ(scanDocuments({(root_ / "R").string() + "//"}, "docx").files, expected);
}

TEST_F(DocumentScanTest, ExtensionPatterns)
{
    for (const char* file : {"R/a.doc", "R/b.docx", "R/c.txt", "R/noextension"})
        touch(file);
    EXPECT_EQ(scan({"R"}, "doc"), (std::vector<std::string>{"R/a.doc"}));
    EXPECT_EQ(scan({"R"}, "doc*"), (std::vector<std::string>{"R/a.doc", "R/b.docx"}));
    EXPECT_EQ(scan({"R"}, "*"), (std::vector<std::string>{"R/a.doc", "R/b.docx", "R/c.txt", "R/noextension"}));
}

TEST_F(DocumentScanTest, FilesStandForThemselvesInTheOrderGiven)
{
    for (const char* file : {"z.txt", "a.docx", "F/m.docx"})
        touch(file);
    EXPECT_EQ(scan({"z.txt", "F", "a.docx", "F"}),
              (std::vector<std::string>{"z.txt", "F/m.docx", "a.docx", "F/m.docx"}));
}

TEST_F(DocumentScanTest, LinkBackToAnAncestorIsNotScannedAgain)
{
    touch("R/S/a.docx");
    fs::create_directory_symlink(root_ / "R", root_ / "R/S/loop");
    EXPECT_EQ(scan({"R"}), (std::vector<std::string>{"R/S/a.docx"}));
}

TEST_F(DocumentScanTest, MissingItemIsAnError)
{
    touch("a.docx");
    EXPECT_THROW(scan({"a.docx", "missing.docx"}), cli::ScanError);
}

TEST_F(DocumentScanTest, UnreadableSubfolderIsLeftOutWithAWarning)
{
    touch("locked/a.docx");
    touch("b.docx");
    fs::permissions(root_ / "locked", fs::perms::none);
    cli::ScanResult result;
    {
        tessolvane::test::UnprivilegedScope user;
        if (!user.permissionsApply())
            GTEST_SKIP() << "running as root and cannot act as another user";
        result = scanDocuments({root_.string()}, "docx");
    }
    EXPECT_EQ(result.files, (std::vector<std::string>{(root_ / "b.docx").string()}));
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("locked"), std::string::npos);
}

} // namespace
