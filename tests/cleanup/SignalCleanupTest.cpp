// A real child process registers files and a process group, then receives a real signal: the
// files go, the group is killed, and the child dies of that very signal.

#include "cleanup/CleanupRegistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "cleanup-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void touch(const std::string& path)
{
    std::ofstream(path) << "ours";
}

struct SignalCase {
    const char* name;
    int signal;
};

class SignalCleanupTest : public ::testing::TestWithParam<SignalCase> {
protected:
    Folder folder;
};

// The child: registers two files (one released again), a folder tree shaped like the converter's
// (a profile deep inside, a link to a file outside), and a sleeping process group, tells the
// parent it is ready, and waits for the signal.
TEST_P(SignalCleanupTest, RemovesRegisteredFilesKillsGroupsAndDiesOfTheSignal)
{
    const std::string registered = folder.file("registered");
    const std::string released = folder.file("released");
    const std::string untouched = folder.file("untouched");
    const std::string tree = folder.file("tree");
    touch(untouched);
    fs::create_directories(tree + "/profile/user/config/soffice.cfg/modules/swriter");
    fs::create_directories(tree + "/out");
    for (int i = 0; i < 300; ++i) // more entries than one listing of the folder holds
        touch(tree + "/out/d" + std::to_string(i) + ".docx");
    touch(tree + "/profile/user/config/soffice.cfg/modules/swriter/registrymodifications.xcu");
    fs::create_symlink(untouched, tree + "/input.docx");
    fs::create_directory_symlink(folder.file(""), tree + "/linked-folder");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t sleeper = ::fork();
    ASSERT_GE(sleeper, 0);
    if (sleeper == 0) {
        ::setpgid(0, 0);
        ::pause();
        ::_exit(0);
    }
    ::setpgid(sleeper, sleeper);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cleanup::installSignalCleanup();
        touch(registered);
        touch(released);
        cleanup::RegisteredPath kept(registered);
        cleanup::RegisteredPath keptTree(tree, cleanup::Removal::Tree);
        cleanup::RegisteredPath given(released);
        given.release();
        cleanup::RegisteredProcessGroup group(sleeper);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    ASSERT_EQ(::kill(child, GetParam().signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);

    EXPECT_FALSE(fs::exists(registered));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree))) << "the whole tree goes";
    EXPECT_TRUE(fs::exists(released)) << "a released path is the user's again";
    EXPECT_TRUE(fs::exists(untouched)) << "a link inside the tree is removed, not followed";

    int sleeperStatus = 0;
    ASSERT_EQ(::waitpid(sleeper, &sleeperStatus, 0), sleeper);
    ASSERT_TRUE(WIFSIGNALED(sleeperStatus));
    EXPECT_EQ(WTERMSIG(sleeperStatus), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignalCleanup, ASignalThatWasIgnoredStaysIgnored)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        cleanup::installSignalCleanup();
        ::raise(SIGHUP);
        ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(SignalCleanup, ARegistrationLastsAsLongAsItsObjectAndMovesWithIt)
{
    Folder folder;
    const std::string scopedPath = folder.file("registered-in-a-scope-that-ended");
    const std::string movedPath = folder.file("registered-then-moved");
    touch(scopedPath);
    touch(movedPath);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        { cleanup::RegisteredPath scoped(scopedPath); }
        cleanup::RegisteredPath moved;
        {
            cleanup::RegisteredPath first(movedPath);
            moved = std::move(first);
        }
        cleanup::removeRegisteredNow();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(scopedPath));
    EXPECT_FALSE(fs::exists(movedPath));
}

} // namespace
