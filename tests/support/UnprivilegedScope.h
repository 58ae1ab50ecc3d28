#pragma once
// Runs the rest of a scope with the effective user "nobody" when the process runs as root, so
// that permission bits stop reading as they do for a user. Does nothing for other users.
// Free of Qt: the command line's tests use it too.

#include <exception>
#include <sys/types.h>
#include <unistd.h>

namespace tessolvane::test {

class UnprivilegedScope {
public:
    UnprivilegedScope() { dropped_ = ::geteuid() == 0 && ::seteuid(NobodyUser) == 0; }
    ~UnprivilegedScope()
    {
        if (dropped_ && ::seteuid(0) != 0)
            std::terminate(); // the rest of the suite would run as the wrong user
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    // False when running as root and the user could not be changed.
    bool permissionsApply() const { return dropped_ || ::geteuid() != 0; }

private:
    static constexpr uid_t NobodyUser = 65534;
    bool dropped_ = false;
};

} // namespace tessolvane::test
