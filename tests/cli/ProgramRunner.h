#pragma once
// Runs a program to its end and captures what it wrote, for tests of command-line behaviour.

#include <string>
#include <vector>

namespace cli_test {

struct ProgramResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` (a path, or a name looked up in PATH) with `arguments` in `workingFolder`;
// standard input is empty.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder);

} // namespace cli_test
