#pragma once
// Who this process is, as the files of ours that it leaves beside the user's documents say it:
// its process id, its host and its user; and whether the process a file names still runs.

#include <sys/types.h>

#include <string>

namespace cleanup {

// The host's name ("localhost" when the system gives none).
std::string hostName();

// The login name of the effective user, else its number.
std::string userName();

// True while a process with this id exists on this host (also one of another user, which this
// process may not signal). A process id is never taken for gone on a guess.
bool processRuns(pid_t pid);

} // namespace cleanup
