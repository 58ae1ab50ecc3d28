#pragma once
// What the converter's tests share: the fixture documents, stand-in programs written as small
// scripts, and looks at what a call left behind (processes, temporary files).

#include "WordTestSupport.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace converttest {

using wordtest::formatsFixture;

// Writes an executable shell script.
void writeScript(const std::string& path, const std::string& body);

// The processes of group `group` that still run (zombies waiting to be collected do not count).
// Waits a little for the system to finish killing them.
std::vector<pid_t> livingProcessesOf(pid_t group);

// The names of everything inside `folder` (empty when it is empty or gone).
std::vector<std::string> entriesOf(const std::string& folder);

// Every file's text as LibreOffice reads it, in one call: path -> text ("" when it could not).
std::vector<std::string> textsWithLibreOffice(const std::vector<std::string>& paths, const std::string& scratch);

// The non-empty lines of a file.
std::vector<std::string> linesOf(const std::string& path);

} // namespace converttest
