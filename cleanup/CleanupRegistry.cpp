#include "cleanup/CleanupRegistry.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace cleanup {

namespace {

// A slot is claimed (Filling) while its path is copied in, then Armed: the handler reads only
// armed slots, whose text no longer changes.
enum SlotState : int { Free = 0, Filling = 1, Armed = 2 };

struct PathSlot {
    std::atomic<int> state{Free};
    Removal removal = Removal::File; // set while Filling, read once Armed
    char path[PATH_MAX];
};

struct GroupSlot {
    std::atomic<pid_t> group{0};
};

constexpr int kPathSlots = 64;
constexpr int kGroupSlots = 8;

PathSlot pathSlots[kPathSlots];
GroupSlot groupSlots[kGroupSlots];

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler reads the registry without locks");

int claimPath(const std::string& path, Removal removal)
{
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kPathSlots; ++i) {
        int expected = Free;
        if (!pathSlots[i].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(pathSlots[i].path, path.c_str(), path.size() + 1);
        pathSlots[i].removal = removal;
        pathSlots[i].state.store(Armed, std::memory_order_release);
        return i;
    }
    return -1;
}

// Deeper than the converter's profile folder goes; a tree deeper still keeps its deepest part.
constexpr int kTreeDepth = 32;

// Empties the folder open as `folder` with system calls only (no allocation: a signal may have
// interrupted malloc). Entries are listed again after each pass, since removing them while
// listing may skip some.
void emptyFolder(int folder, int depth)
{
    alignas(dirent64) char buffer[2048];
    for (int pass = 0; pass < 8; ++pass) {
        bool removed = false;
        ::lseek(folder, 0, SEEK_SET);
        for (;;) {
            const ssize_t got = ::getdents64(folder, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                if (::unlinkat(folder, name, 0) == 0) {
                    removed = true;
                    continue;
                }
                if (errno != EISDIR || depth >= kTreeDepth)
                    continue;
                const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0)
                    continue;
                emptyFolder(inner, depth + 1);
                ::close(inner);
                removed = ::unlinkat(folder, name, AT_REMOVEDIR) == 0 || removed;
            }
        }
        if (!removed)
            return;
    }
}

void removeTree(const char* path)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    emptyFolder(folder, 0);
    ::close(folder);
    ::rmdir(path);
}

void onSignal(int signal)
{
    const int savedErrno = errno;
    removeRegisteredNow();
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: the signal, blocked while the handler runs,
    // is delivered again with its default action when the handler returns.
    ::raise(signal);
}

} // namespace

RegisteredPath::RegisteredPath(const std::string& path, Removal removal)
    : slot_(claimPath(path, removal))
{
}

RegisteredPath::RegisteredPath(RegisteredPath&& other) noexcept
    : slot_(other.slot_)
{
    other.slot_ = -1;
}

RegisteredPath& RegisteredPath::operator=(RegisteredPath&& other) noexcept
{
    if (this != &other) {
        release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void RegisteredPath::release()
{
    if (slot_ < 0)
        return;
    pathSlots[slot_].state.store(Free, std::memory_order_release);
    slot_ = -1;
}

RegisteredProcessGroup::RegisteredProcessGroup(pid_t group)
{
    if (group <= 0)
        return;
    for (int i = 0; i < kGroupSlots; ++i) {
        pid_t expected = 0;
        if (groupSlots[i].group.compare_exchange_strong(expected, group)) {
            slot_ = i;
            return;
        }
    }
}

RegisteredProcessGroup::~RegisteredProcessGroup()
{
    if (slot_ >= 0)
        groupSlots[slot_].group.store(0);
}

void removeRegisteredNow()
{
    for (GroupSlot& slot : groupSlots) {
        if (const pid_t group = slot.group.load(); group > 0)
            ::kill(-group, SIGKILL);
    }
    for (PathSlot& slot : pathSlots) {
        if (slot.state.load(std::memory_order_acquire) != Armed)
            continue;
        if (slot.removal == Removal::Tree)
            removeTree(slot.path);
        else
            ::unlink(slot.path);
    }
}

void installSignalCleanup()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The other signals stay blocked while the handler removes the files.
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the program was started to ignore (nohup, a background job's SIGINT) stays
        // ignored.
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace cleanup
