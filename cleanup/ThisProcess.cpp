#include "cleanup/ThisProcess.h"

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace cleanup {

std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::string userName()
{
    const uid_t uid = ::geteuid();
    if (const passwd* entry = ::getpwuid(uid); entry && entry->pw_name && entry->pw_name[0] != '\0')
        return entry->pw_name;
    return std::to_string(uid);
}

bool processRuns(pid_t pid)
{
    if (pid <= 0)
        return true;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace cleanup
