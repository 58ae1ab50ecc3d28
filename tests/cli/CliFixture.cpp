#include "CliFixture.h"

#include "ProgramRunner.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace cli_test {

void CliFixture::SetUp()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    work_ = fs::temp_directory_path() / ("tessolvane-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(work_);
    fs::create_directories(work_);
    for (const auto& entry : fs::directory_iterator(CLI_FIXTURES_DIR))
        fs::copy_file(entry.path(), work_ / entry.path().filename());
}

void CliFixture::TearDown()
{
    std::error_code ignored;
    fs::remove_all(work_, ignored);
}

std::string CliFixture::readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> CliFixture::snapshot() const
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(work_))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(work_).string()] = readBytes(entry.path().string());
    return files;
}

std::vector<std::string> CliFixture::readBack(const std::string& path)
{
    const ProgramResult result = runProgram(CLI_DOCX_PYTHON, {READ_DOCX_SCRIPT, "--format", "blocks", path}, ".");
    EXPECT_EQ(result.exitCode, 0) << "python-docx could not read " << path << ": " << result.err;
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace cli_test
