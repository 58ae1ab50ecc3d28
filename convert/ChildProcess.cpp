#include "convert/ChildProcess.h"

#include "cleanup/CleanupRegistry.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

extern char** environ;

namespace convert {

namespace {

using Clock = std::chrono::steady_clock;

// What is kept of the output for messages.
constexpr std::size_t kKeptOutput = 64 * 1024;
// How often the child's state is looked at while it writes nothing.
constexpr std::chrono::milliseconds kTick(50);

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Ends the group and reaps the leader however the call is left, exceptions included.
class GroupReaper {
public:
    explicit GroupReaper(pid_t leader) : leader_(leader) {}
    ~GroupReaper()
    {
        if (leader_ > 0)
            reap();
    }
    // Kills every process left in the group, then collects the leader's status. The leader is
    // not reaped before the kill: while it is a zombie its number cannot name another group.
    int reap()
    {
        ::kill(-leader_, SIGKILL);
        int status = 0;
        while (::waitpid(leader_, &status, 0) < 0 && errno == EINTR) {
        }
        leader_ = 0;
        return status;
    }

private:
    pid_t leader_;
};

// Cuts the output into lines for the caller.
class LineSplitter {
public:
    LineSplitter(const std::function<void(const std::string&)>& onLine, std::string& kept)
        : onLine_(onLine)
        , kept_(kept)
    {
    }
    // True when at least one whole line came.
    bool take(const char* data, std::size_t size)
    {
        kept_.append(data, size);
        if (kept_.size() > 2 * kKeptOutput)
            kept_.erase(0, kept_.size() - kKeptOutput);
        bool lines = false;
        partial_.append(data, size);
        std::size_t start = 0;
        for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = partial_.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines = true;
            if (onLine_)
                onLine_(line);
        }
        partial_.erase(0, start);
        return lines;
    }
    void finish()
    {
        if (!partial_.empty() && onLine_)
            onLine_(partial_);
        partial_.clear();
    }

private:
    const std::function<void(const std::string&)>& onLine_;
    std::string& kept_;
    std::string partial_;
};

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool hasExited(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

} // namespace

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides)
{
    std::vector<std::string> result;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string current(*entry);
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || nameOf(o) == nameOf(current);
        if (!replaced)
            result.push_back(current);
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

ProcessOutcome runProcess(const ProcessRequest& request)
{
    ProcessOutcome outcome;
    if (request.arguments.empty()) {
        outcome.startError = "no program given";
        return outcome;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.startError = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> arguments = request.arguments;
    std::vector<std::string> environment = request.environment;
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    pid_t pid = 0;
    // Killed by a signal that ends this program; declared before the reaper, so that it stays
    // registered until the group is gone.
    std::optional<cleanup::RegisteredProcessGroup> registered;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        outcome.startError = std::strerror(spawned);
        return outcome;
    }
    outcome.processGroup = pid;
    registered.emplace(pid);
    GroupReaper reaper(pid);
    writeEnd.reset();
    ::fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);

    LineSplitter lines(request.onLine, outcome.output);
    Clock::time_point deadline = Clock::now() + request.quietLimit;
    bool pipeOpen = true;
    bool timedOut = false;
    char buffer[8192];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int wait = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(left.count(), kTick.count())));
        pollfd poller{readEnd.get(), POLLIN, 0};
        const int ready = ::poll(pipeOpen ? &poller : nullptr, pipeOpen ? 1 : 0, wait);
        if (ready > 0) {
            for (;;) {
                const ssize_t got = ::read(readEnd.get(), buffer, sizeof buffer);
                if (got > 0) {
                    if (lines.take(buffer, static_cast<std::size_t>(got)))
                        deadline = Clock::now() + request.quietLimit;
                    continue;
                }
                if (got == 0 || (errno != EINTR && errno != EAGAIN))
                    pipeOpen = false; // every writer is gone
                if (got < 0 && errno == EINTR)
                    continue;
                break;
            }
        }
        if (hasExited(pid))
            break;
        if (Clock::now() >= deadline) {
            timedOut = true;
            break;
        }
    }
    // What the program wrote before it ended; a process it left behind may hold the pipe open,
    // so only what is there already.
    for (ssize_t got; pipeOpen && (got = ::read(readEnd.get(), buffer, sizeof buffer)) > 0;)
        lines.take(buffer, static_cast<std::size_t>(got));
    lines.finish();

    const int status = reaper.reap();
    if (timedOut) {
        outcome.end = ProcessOutcome::End::TimedOut;
    } else if (WIFSIGNALED(status)) {
        outcome.end = ProcessOutcome::End::Signalled;
        outcome.signal = WTERMSIG(status);
    } else {
        outcome.end = ProcessOutcome::End::Exited;
        outcome.exitCode = WEXITSTATUS(status);
    }
    if (outcome.output.size() > kKeptOutput)
        outcome.output.erase(0, outcome.output.size() - kKeptOutput);
    return outcome;
}

} // namespace convert
