#pragma once
// Parses the arguments of tessolvane-insert. Options may come before, between or after the
// positional arguments; "--" ends the options. Of two contradicting switches (--page-breaks and
// --no-page-breaks, --portrait and --landscape) the last one given wins.

#include "cli/InsertRequest.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A bad command line; the message is one line that says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `arguments` excludes the program name. Throws UsageError.
InsertRequest parseCommandLine(const std::vector<std::string>& arguments);

// The text that --help prints.
std::string helpText();

// The line that --version prints: the program's name and version.
std::string versionText();

} // namespace cli
