#include "RunningProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

extern char** environ;

namespace tessolvane::test {

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingFolder, const std::vector<std::string>& environment)
{
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // An entry given replaces the inherited one of its name: the program would see the first.
    const auto given = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(environment.begin(), environment.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    std::vector<std::string> envp;
    for (char** entry = environ; *entry; ++entry) {
        if (!given(*entry))
            envp.emplace_back(*entry);
    }
    envp.insert(envp.end(), environment.begin(), environment.end());
    std::vector<char*> argPointers;
    for (std::string& a : argv)
        argPointers.push_back(a.data());
    argPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (std::string& e : envp)
        envPointers.push_back(e.data());
    envPointers.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(errPipe[1], 2);
        // The test's own signal dispositions are not the program's.
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            ::signal(s, SIG_DFL);
        if (::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        ::execve(argPointers[0], argPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    errFd_ = errPipe[0];
}

RunningProgram::~RunningProgram()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::kill(pid_, SIGCONT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (errFd_ >= 0)
        ::close(errFd_);
}

bool RunningProgram::waitForError(const std::string& text, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (err_.find(text) == std::string::npos) {
        if (errFd_ < 0)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd poller{errFd_, POLLIN, 0};
        if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(errFd_, buffer, sizeof buffer);
        if (got <= 0) {
            ::close(errFd_);
            errFd_ = -1;
        } else {
            err_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return true;
}

void RunningProgram::signal(int signal) const
{
    ::kill(pid_, signal);
}

RunningProgram::Ending RunningProgram::wait()
{
    waitForError(std::string(1, '\0'), std::chrono::minutes(5)); // reads to the end
    Ending ending;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ending.exited = WIFEXITED(status);
    ending.exitCode = ending.exited ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ending.err = err_;
    return ending;
}

} // namespace tessolvane::test
