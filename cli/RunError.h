#pragma once
// A failure that ends a run of tessolvane-insert: a one-line reason and the exit status that
// tells scripts what kind of failure it was.

#include "cli/ExitCodes.h"

#include <stdexcept>
#include <string>

namespace cli {

class RunError : public std::runtime_error {
public:
    RunError(ExitCode code, const std::string& reason)
        : std::runtime_error(reason)
        , code_(code)
    {
    }
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

} // namespace cli
