#pragma once
// A private working folder per test holding copies of the python-docx documents (made once per
// test run by make_fixtures.py), and helpers to look at files and read documents back.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cli_test {

class CliFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return (work_ / name).string(); }
    static std::string readBytes(const std::string& path);
    // Every file under the working folder with its bytes: to prove that nothing was written.
    std::map<std::string, std::string> snapshot() const;
    // The body of a document as read back by python-docx, one line per block
    // (tests/fixtures/read_document.py --format blocks).
    static std::vector<std::string> readBack(const std::string& path);

    std::filesystem::path work_;
};

} // namespace cli_test
