#pragma once
// One run at a time on a master, whichever front end starts it: a run holds an exclusive lock
// (flock) on the master's file from before it reads the master until it has written it. A second
// run on the same file, from another window, another command line or through another name of
// the file, is refused at once and told who holds it.
//
// Beside the master the run puts LibreOffice's lock file (see OfficeLockFile.h), so that a user
// who opens the master in LibreOffice meanwhile is told it is in use. A lock file of ours that is
// there already is stale (the lock is free, so its run has ended) and is replaced; LibreOffice's
// own is left alone. Taking the lock also removes the stale scratch files of interrupted saves in
// the master's folder (cleanup/ScratchFiles.h). The lock file goes when the lock does, and on a
// signal or a quick exit through the cleanup registry.

#include "cleanup/CleanupRegistry.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tessolvane::insertion {

// Another run holds the master.
class MasterInUse : public std::runtime_error {
public:
    MasterInUse(const std::string& master, const std::string& holder);
    const std::string& master() const { return master_; }
    // Who holds it (OfficeLock::holder), or "another run" when that cannot be told.
    const std::string& holder() const { return holder_; }

private:
    std::string master_;
    std::string holder_;
};

class MasterLock {
public:
    // Takes the lock on `masterPath` for `program` ("tessolvane-insert", "tessolvane"). Throws
    // MasterInUse when another run holds it. A master that cannot be opened, or a file system
    // without locks, is not locked: reading or writing it then fails as it would have.
    MasterLock(const std::string& masterPath, const std::string& program);
    ~MasterLock();
    MasterLock(const MasterLock&) = delete;
    MasterLock& operator=(const MasterLock&) = delete;

    // Whether the lock is held (see the constructor).
    bool held() const { return fd_ >= 0; }
    // The scratch files removed when the lock was taken.
    const std::vector<std::string>& removedScratchFiles() const { return removedScratch_; }

private:
    void writeOfficeLock(const std::string& masterPath, const std::string& program);

    int fd_ = -1;
    std::string officeLock_; // set while the lock file beside the master is ours
    cleanup::RegisteredPath registered_;
    std::vector<std::string> removedScratch_;
};

} // namespace tessolvane::insertion
