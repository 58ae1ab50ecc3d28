#pragma once
// The files and converter processes of ours that must not outlive the program, whichever way it
// ends: the run's lock file, the scratch file of a save under way, the window's gathering
// document, a converter's process group. Each is registered while it may exist; a signal
// (SIGINT, SIGTERM, SIGHUP) or a quick exit removes what is registered at that moment.
//
// The handler only unlinks prepared paths and kills process groups (system calls that are
// async-signal-safe; a folder's tree is walked with getdents64 into a buffer on the stack),
// then lets the signal end the process with its default action, so that the exit status says it
// was interrupted (128 + the signal's number). An atomic replace is never half done: a file being
// written is its scratch file, which goes, and the target stays as it was.

#include <sys/types.h>

#include <string>

namespace cleanup {

// How a registered path is removed: a file is unlinked; a folder of ours (the converter's
// private one) is removed with everything in it, symbolic links inside it removed, not followed.
enum class Removal { File, Tree };

// A path removed by the handler while this object lives. Registering never fails: past the
// registry's room (far more files than a run holds at once) a path is simply not registered.
class RegisteredPath {
public:
    RegisteredPath() = default;
    explicit RegisteredPath(const std::string& path, Removal removal = Removal::File);
    ~RegisteredPath() { release(); }
    RegisteredPath(RegisteredPath&& other) noexcept;
    RegisteredPath& operator=(RegisteredPath&& other) noexcept;
    RegisteredPath(const RegisteredPath&) = delete;
    RegisteredPath& operator=(const RegisteredPath&) = delete;

    // The path is no longer removed on the way out (the file is gone, or it is the user's now).
    void release();

private:
    int slot_ = -1;
};

// A process group killed by the handler while this object lives.
class RegisteredProcessGroup {
public:
    explicit RegisteredProcessGroup(pid_t group);
    ~RegisteredProcessGroup();
    RegisteredProcessGroup(const RegisteredProcessGroup&) = delete;
    RegisteredProcessGroup& operator=(const RegisteredProcessGroup&) = delete;

private:
    int slot_ = -1;
};

// Installs the handler for SIGINT, SIGTERM and SIGHUP. Called once by each program at start.
void installSignalCleanup();

// Kills every registered process group and removes every registered file and folder now: for a
// program that ends at once without unwinding (quick_exit). Async-signal-safe.
void removeRegisteredNow();

} // namespace cleanup
