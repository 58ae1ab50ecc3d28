#include "run/WordProcesses.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tessolvane::run {

std::vector<std::string> runningProcessNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string comm;
        std::ifstream(entry.path() / "comm") >> comm;
        if (!comm.empty())
            names.push_back(comm);
        std::string command;
        std::getline(std::ifstream(entry.path() / "cmdline"), command, '\0');
        if (!command.empty())
            names.push_back(std::filesystem::path(command).filename().string());
    }
    return names;
}

bool isWordProcessorProcess(const std::string& processName)
{
    static const char* const known[] = {"soffice.bin", "soffice", "swriter", "lowriter", "oosplash",
                                        "WINWORD.EXE", "winword.exe", "abiword", "wps", "calligrawords"};
    for (const char* k : known) {
        if (processName == k)
            return true;
    }
    return false;
}

bool anyWordProcessor(const std::vector<std::string>& processNames)
{
    return std::any_of(processNames.begin(), processNames.end(), isWordProcessorProcess);
}

bool wordProcessorRunning()
{
    return anyWordProcessor(runningProcessNames());
}

} // namespace tessolvane::run
