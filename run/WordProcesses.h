#pragma once
// Whether a word processor runs on this machine, from the process table: the question the run
// asks before it writes, since such a program may hold the user's documents open.

#include <string>
#include <vector>

namespace tessolvane::run {

// The names of the running processes, as /proc/<pid>/comm and the first word of each command
// line give them. Processes that end while they are read are left out.
std::vector<std::string> runningProcessNames();

// True when a process of this name is a word processor that may hold documents open.
bool isWordProcessorProcess(const std::string& processName);

// True when one of `processNames` is a word processor.
bool anyWordProcessor(const std::vector<std::string>& processNames);

// The process table of this machine asked: true when a word processor runs.
bool wordProcessorRunning();

} // namespace tessolvane::run
