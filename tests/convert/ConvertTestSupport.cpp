#include "ConvertTestSupport.h"

#include "WordTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace converttest {

namespace fs = std::filesystem;

void writeScript(const std::string& path, const std::string& body)
{
    wordtest::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

std::vector<pid_t> livingProcessesOf(pid_t group)
{
    std::vector<pid_t> living;
    for (int attempt = 0; attempt < 50; ++attempt) {
        living.clear();
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream in(entry.path() / "stat");
            std::string line;
            std::getline(in, line);
            // pid (comm) state ppid pgrp ...: the command may hold spaces and parentheses.
            const auto close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            pid_t pgrp = 0;
            rest >> state >> parent >> pgrp;
            if (pgrp == group && state != 'Z' && state != 'X')
                living.push_back(std::stoi(name));
        }
        if (living.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return living;
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> textsWithLibreOffice(const std::vector<std::string>& paths, const std::string& scratch)
{
    const fs::path work = fs::path(scratch) / "readback";
    const fs::path in = work / "in";
    fs::create_directories(in);
    // Each file under a number of its own, so that outputs cannot collide.
    std::string command = "soffice -env:UserInstallation=file://" + (work / "profile").string()
                          + " --headless --norestore --convert-to 'txt:Text (encoded):UTF8' --outdir '" + (work / "out").string() + "'";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const fs::path link = in / (std::to_string(i) + fs::path(paths[i]).extension().string());
        fs::create_symlink(fs::absolute(paths[i]), link);
        command += " '" + link.string() + "'";
    }
    command += " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const fs::path out = work / "out" / (std::to_string(i) + ".txt");
        texts.push_back(fs::exists(out) ? wordtest::readFile(out.string()) : std::string());
    }
    return texts;
}

std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace converttest
