#pragma once
// The engine's rule for a file it will not replace when saving, so that callers can refuse early
// what a save would refuse at the end.

#include <string>

namespace word {

// True when `path` names an existing file that a save refuses to replace: one without any write
// permission bit (even for a privileged user, who could write it anyway) or one this process may
// not write. A symbolic link is followed.
bool isReadOnlyFile(const std::string& path);

} // namespace word
