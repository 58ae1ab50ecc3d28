#include "WordTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace wordtest {

namespace {

std::string quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs a shell command and returns its standard output and exit status.
std::pair<std::string, int> run(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {"", -1};
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Runs LibreOffice on the document into a private profile; returns the produced file's path.
std::string convertWithLibreOffice(const std::string& document, const ScratchFolder& scratch, const std::string& filter,
                                   const std::string& extension)
{
    const std::filesystem::path outdir = scratch.path() / ("lo_" + extension);
    std::filesystem::create_directories(outdir);
    const std::string profile = "file://" + (scratch.path() / "lo_profile").string();
    run("soffice -env:UserInstallation=" + quote(profile) + " --headless --infilter=\"MS Word 2007 XML\" --convert-to "
        + quote(filter) + " --outdir " + quote(outdir.string()) + " " + quote(document) + " >/dev/null 2>&1");
    const std::filesystem::path produced = outdir / (std::filesystem::path(document).stem().string() + "." + extension);
    return std::filesystem::exists(produced) ? produced.string() : std::string();
}

} // namespace

std::string fixture(const std::string& name)
{
    return (std::filesystem::path(WORD_FIXTURE_DOCUMENTS) / name).string();
}

std::string formatsFixture(const std::string& name)
{
    return (std::filesystem::path(WORD_FORMATS_DOCUMENTS) / name).string();
}

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "word";
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / ("word_test_" + name + "_" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::file(const std::string& name) const
{
    return (path_ / name).string();
}

std::vector<std::string> readWithPythonDocx(const std::string& document, bool runs)
{
    const std::string script = (std::filesystem::path(WORD_FIXTURE_SCRIPTS) / "read_document.py").string();
    const auto [output, status] = run(quote(WORD_DOCX_PYTHON) + " " + quote(script) + " --format fields"
                                      + (runs ? " --runs " : " ") + quote(document) + " 2>&1");
    EXPECT_EQ(status, 0) << "python-docx could not read " << document << ":\n" << output;
    return splitLines(output);
}

std::vector<std::string> readZipWithPython(const std::string& archive)
{
    const std::string script = "import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "for i in z.infolist(): print(i.filename + '|' + str(i.file_size))\n"
                               "bad = z.testzip()\n"
                               "print('checksums ok' if bad is None else 'bad: ' + bad)\n";
    const auto [output, status] = run(quote(WORD_DOCX_PYTHON) + " -c " + quote(script) + " " + quote(archive) + " 2>&1");
    EXPECT_EQ(status, 0) << "Python's zipfile could not read " << archive << ":\n" << output;
    return splitLines(output);
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0)
            result.push_back(line);
    }
    return result;
}

std::vector<std::string> blockLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> blocks;
    for (const std::string& line : lines) {
        if (line.rfind("P|", 0) == 0 || line.rfind("T|", 0) == 0)
            blocks.push_back(line);
    }
    return blocks;
}

std::vector<std::string> pdfPageSizes(const std::string& document, const ScratchFolder& scratch)
{
    const std::string pdf = convertWithLibreOffice(document, scratch, "pdf", "pdf");
    if (pdf.empty())
        return {};
    const auto [output, status] = run("pdfinfo -f 1 -l 9999 " + quote(pdf) + " 2>/dev/null");
    std::vector<std::string> sizes;
    for (const std::string& line : splitLines(output)) {
        // "Page    1 size: 841.89 x 595.276 pts (A4)"
        const auto size = line.find(" size: ");
        if (line.rfind("Page", 0) != 0 || size == std::string::npos)
            continue;
        double width = 0;
        double height = 0;
        std::sscanf(line.c_str() + size + 7, "%lf x %lf", &width, &height);
        sizes.push_back(std::to_string(static_cast<int>(width + 0.5)) + "x" + std::to_string(static_cast<int>(height + 0.5)));
    }
    return sizes;
}

std::string textWithLibreOffice(const std::string& document, const ScratchFolder& scratch)
{
    const std::string text = convertWithLibreOffice(document, scratch, "txt:Text (encoded):UTF8", "txt");
    return text.empty() ? std::string() : readFile(text);
}

std::vector<std::string> validatorErrors(const std::string& document, bool& available)
{
    available = std::filesystem::exists(WORD_VALIDATOR);
    if (!available)
        return {};
    // The validator goes by the extension: give it a .docx name.
    const std::filesystem::path copy = std::filesystem::path(document).parent_path() / "validated_copy.docx";
    std::filesystem::copy_file(document, copy, std::filesystem::copy_options::overwrite_existing);
    const auto [output, status] = run(quote(WORD_VALIDATOR) + " " + quote(copy.string()) + " 2>&1");
    std::filesystem::remove(copy);
    std::vector<std::string> errors;
    if (status == 0)
        return errors;
    for (const std::string& line : splitLines(output)) {
        if (line.find("\"description\"") != std::string::npos)
            errors.push_back(line);
    }
    if (errors.empty())
        errors.push_back(output);
    return errors;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace wordtest
