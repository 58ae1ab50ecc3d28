#include "insertion/MasterLock.h"

#include "insertion/OfficeLockFile.h"

#include "cleanup/ScratchFiles.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessolvane::insertion {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a master's path names in the end, a symbolic link followed: the lock file goes beside
// it, where the engine writes its scratch files too, whichever name a run was given.
std::string finalFile(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Who holds the master: the run named in the lock file beside it, when that is ours.
std::string holderOf(const std::string& masterPath)
{
    const std::optional<OfficeLock> lock = readOfficeLock(officeLockPathFor(masterPath));
    if (lock && lock->ourProcess > 0)
        return lock->holder();
    return "another run of Tessolvane";
}

// Signals stay blocked while a file is made and registered: one arriving in between would leave
// it behind.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

} // namespace

MasterInUse::MasterInUse(const std::string& master, const std::string& holder)
    : std::runtime_error(master + " is in use by " + holder + "; try again when that run has ended")
    , master_(master)
    , holder_(holder)
{
}

MasterLock::MasterLock(const std::string& masterPath, const std::string& program)
{
    // The lock is on the file the path names at the moment the lock is held: a run that saved
    // the master replaces it by a new file, so a lock taken on the old one is tried again.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        const int fd = ::open(masterPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw MasterInUse(masterPath, holderOf(finalFile(masterPath)));
            return;
        }
        struct stat locked;
        struct stat named;
        if (::fstat(fd, &locked) == 0 && ::stat(masterPath.c_str(), &named) == 0 && locked.st_dev == named.st_dev
            && locked.st_ino == named.st_ino)
            fd_ = fd;
        else
            ::close(fd);
    }
    if (fd_ < 0)
        return;
    const std::string file = finalFile(masterPath);
    writeOfficeLock(file, program);
    removedScratch_ = cleanup::removeStaleScratchFiles(folderOf(file));
}

void MasterLock::writeOfficeLock(const std::string& masterPath, const std::string& program)
{
    const std::string path = officeLockPathFor(masterPath);
    const std::string line = officeLockLine(ourOfficeLock(program));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SignalsHeld held;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            officeLock_ = path;
            registered_ = cleanup::RegisteredPath(path);
            const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            ::close(fd);
            if (!written) {
                ::unlink(path.c_str());
                officeLock_.clear();
                registered_.release();
            }
            return;
        }
        if (errno != EEXIST)
            return; // a folder we may read but not write: the run fails when it saves, if at all
        // Ours, left by a run that ended without removing it (we hold the lock, so it has ended):
        // replaced. LibreOffice's own stays.
        const std::optional<OfficeLock> existing = readOfficeLock(path);
        if (!existing || existing->ourProcess == 0)
            return;
        ::unlink(path.c_str());
    }
}

MasterLock::~MasterLock()
{
    if (!officeLock_.empty()) {
        ::unlink(officeLock_.c_str());
        registered_.release();
    }
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tessolvane::insertion
