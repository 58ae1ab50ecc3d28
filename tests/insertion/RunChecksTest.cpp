// The checks before a run, on small trees of files: which problem each one names, and with which
// path.

#include "insertion/RunChecks.h"
#include "UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tessolvane::insertion::RunProblem;
using Kind = RunProblem::Kind;

namespace {

class Tree {
public:
    Tree()
        : root_(fs::temp_directory_path() / ("tessolvane-checks-" + std::to_string(::getpid()) + "-"
                                             + testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Tree()
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    void file(const std::string& relative) const
    {
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative)) << "x";
    }

private:
    fs::path root_;
};

// "none" for no problem, else the kind and the path relative to the tree, for readable rows.
std::string described(const std::optional<RunProblem>& problem, const Tree& tree)
{
    if (!problem)
        return "none";
    const char* kinds[] = {"MasterMissing", "MasterListed", "TargetIsFolder", "FolderMissing", "FolderNotWritable",
                           "TargetReadOnly"};
    return std::string(kinds[static_cast<int>(problem->kind)]) + " "
           + fs::path(problem->path).lexically_relative(tree.path("")).string();
}

struct MasterCase {
    const char* name;
    std::function<void(const Tree&)> prepare;
    std::string master;
    std::vector<std::string> documents;
    std::string expected;
};

class MasterChecks : public testing::TestWithParam<MasterCase> {};

TEST_P(MasterChecks, NameTheProblemWithTheMaster)
{
    const MasterCase& row = GetParam();
    Tree tree;
    tree.file("master.docx");
    tree.file("other.docx");
    fs::create_directory(tree.path("sub"));
    if (row.prepare)
        row.prepare(tree);
    std::vector<std::string> documents;
    for (const std::string& document : row.documents)
        documents.push_back(tree.path(document));

    EXPECT_EQ(described(tessolvane::insertion::masterProblem(tree.path(row.master), documents), tree), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterChecks,
    testing::Values(
        MasterCase{"OtherDocuments", {}, "master.docx", {"other.docx"}, "none"},
        MasterCase{"NoDocuments", {}, "master.docx", {}, "none"},
        MasterCase{"Missing", {}, "gone.docx", {"other.docx"}, "MasterMissing gone.docx"},
        MasterCase{"Listed", {}, "master.docx", {"other.docx", "master.docx"}, "MasterListed master.docx"},
        MasterCase{"ListedThroughDotDot", {}, "master.docx", {"sub/../master.docx"}, "MasterListed master.docx"},
        MasterCase{"ListedThroughMissingFolder", {}, "master.docx", {"nowhere/../master.docx"},
                   "MasterListed master.docx"},
        MasterCase{"ListedThroughLink",
                   [](const Tree& t) { fs::create_symlink(t.path("master.docx"), t.path("link.docx")); },
                   "master.docx", {"link.docx"}, "MasterListed master.docx"},
        MasterCase{"ListedThroughHardLink",
                   [](const Tree& t) { fs::create_hard_link(t.path("master.docx"), t.path("same.docx")); },
                   "master.docx", {"same.docx"}, "MasterListed master.docx"},
        MasterCase{"ListedDocumentMissing", {}, "master.docx", {"gone.docx"}, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::function<void(const Tree&)> prepare;
    std::string target;
    std::string expected;
    bool asUser = false; // with permission bits that bind, also when the tests run as root
};

class WriteChecks : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteChecks, NameWhatKeepsTheResultFromBeingWritten)
{
    const WriteCase& row = GetParam();
    Tree tree;
    tree.file("master.docx");
    if (row.prepare)
        row.prepare(tree);

    std::optional<RunProblem> problem;
    if (row.asUser) {
        tessolvane::test::UnprivilegedScope user;
        if (!user.permissionsApply())
            GTEST_SKIP() << "running as root and cannot act as another user";
        problem = tessolvane::insertion::writeProblem(tree.path(row.target));
    } else {
        problem = tessolvane::insertion::writeProblem(tree.path(row.target));
    }
    EXPECT_EQ(described(problem, tree), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteChecks,
    testing::Values(
        WriteCase{"ExistingFile", {}, "master.docx", "none"},
        WriteCase{"NewFile", {}, "out.docx", "none"},
        WriteCase{"Folder", [](const Tree& t) { fs::create_directory(t.path("out")); }, "out", "TargetIsFolder out"},
        WriteCase{"FolderMissing", {}, "no/such/out.docx", "FolderMissing no/such"},
        WriteCase{"ReadOnlyFile",
                  [](const Tree& t) { fs::permissions(t.path("master.docx"), fs::perms::owner_read); },
                  "master.docx", "TargetReadOnly master.docx"},
        WriteCase{"FolderNotWritable",
                  [](const Tree& t) {
                      t.file("locked/master.docx");
                      fs::permissions(t.path("locked"), fs::perms::owner_read | fs::perms::owner_exec
                                                            | fs::perms::group_read | fs::perms::group_exec
                                                            | fs::perms::others_read | fs::perms::others_exec);
                  },
                  "locked/master.docx", "FolderNotWritable locked", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
