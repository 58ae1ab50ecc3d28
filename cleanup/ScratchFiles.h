#pragma once
// The scratch files of the engine's atomic saves: a file is written under a hidden name beside
// its target and renamed over it at the end. A save that was interrupted by a power cut or a kill
// leaves its scratch file behind. The name says whose it is, so that a later run can tell a
// leftover of ours from a save under way and from anybody else's file:
//
//     .<target name>.tessolvane-<process id>@<host>.<six random characters>
//
// A scratch file is stale when it is named so, belongs to this user, was written on this host,
// and its process no longer runs. Nothing else is ever removed.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace cleanup {

// The mkstemp template of this process's scratch file for `targetName` in `folder` ("" for the
// current folder).
std::string scratchTemplate(const std::string& folder, const std::string& targetName);

struct ScratchOwner {
    pid_t process = 0;
    std::string host;
};

// Who wrote a scratch file, from its name (without folder); empty for any other name.
std::optional<ScratchOwner> scratchOwner(const std::string& fileName);

// Removes the stale scratch files in `folder` (see above) and returns their names.
std::vector<std::string> removeStaleScratchFiles(const std::string& folder);

} // namespace cleanup
