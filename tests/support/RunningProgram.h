#pragma once
// A program started in the background for tests of what happens while it runs: the test reads
// its standard error as it comes, stops it, signals it, and collects how it ended. Free of Qt.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tessolvane::test {

class RunningProgram {
public:
    // Starts `program` with `arguments` in `workingFolder`, standard input empty, standard output
    // discarded, standard error read by the test; `environment` entries ("NAME=value") are added,
    // each in place of the inherited entry of its name.
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder, const std::vector<std::string>& environment = {});
    // Kills the program if it still runs.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Reads standard error until it holds `text` (true) or the program closed it or `limit` passed.
    bool waitForError(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60));
    void signal(int signal) const;

    struct Ending {
        bool exited = false;
        int exitCode = -1; // when exited
        int signal = 0;    // when killed by a signal
        std::string err;   // all of standard error
    };
    // Waits for the end (reading the rest of standard error).
    Ending wait();

private:
    pid_t pid_ = -1;
    int errFd_ = -1;
    std::string err_;
};

} // namespace tessolvane::test
