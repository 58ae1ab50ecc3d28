#pragma once
// Runs another program as a child process without a shell: its arguments go to it as they are,
// whatever they hold. It runs in a process group of its own, so that it and everything it
// starts end together; its standard output and error come back as lines, in the order it wrote
// them; and it is ended, with its whole group, once it stays silent for too long.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace convert {

struct ProcessRequest {
    std::vector<std::string> arguments;   // arguments[0] is the program's path
    std::vector<std::string> environment; // the whole environment, as "NAME=value"
    // The group is ended when the program writes no line for this long.
    std::chrono::milliseconds quietLimit = std::chrono::minutes(2);
    // Called for every line of output (standard output and error together), without its line end.
    std::function<void(const std::string& line)> onLine;
};

struct ProcessOutcome {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End end = End::NotStarted;
    int exitCode = 0;       // for Exited
    int signal = 0;         // for Signalled
    std::string output;     // the last part of what it wrote
    std::string startError; // for NotStarted
    pid_t processGroup = 0; // the group it ran in; no process of it is left when runProcess returns
};

// Runs the program to its end (or until it is ended for its silence). Every process of its group
// is killed before this returns, also when the program itself ended: nothing it started outlives
// the call.
ProcessOutcome runProcess(const ProcessRequest& request);

// The environment of this process, as "NAME=value" entries, with `overrides` ("NAME=value")
// replacing the entries of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

} // namespace convert
