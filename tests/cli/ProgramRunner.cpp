#include "ProgramRunner.h"

#include <fcntl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>

namespace cli_test {

namespace {

// Drains both pipes without deadlock: the program may fill either one first.
void drain(int outFd, int errFd, std::string& out, std::string& err)
{
    std::array<char, 4096> buffer;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        fd_set ready;
        FD_ZERO(&ready);
        if (outOpen)
            FD_SET(outFd, &ready);
        if (errOpen)
            FD_SET(errFd, &ready);
        if (::select(std::max(outFd, errFd) + 1, &ready, nullptr, nullptr, nullptr) < 0)
            throw std::runtime_error("select failed");
        for (auto [fd, open, text] : {std::tuple<int, bool*, std::string*>{outFd, &outOpen, &out},
                                      std::tuple<int, bool*, std::string*>{errFd, &errOpen, &err}}) {
            if (!*open || !FD_ISSET(fd, &ready))
                continue;
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got <= 0)
                *open = false;
            else
                text->append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder)
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
        throw std::runtime_error("cannot create pipes");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        if (::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProgramResult result;
    drain(outPipe[0], errPipe[0], result.out, result.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace cli_test
