// tessolvane-insert with the real converter: documents in every format that LibreOffice reads,
// masters written back in their own format, -o in the formats of its extension, and the files
// that cannot be read. Results are read back by python-docx, LibreOffice or poppler's pdftotext,
// never by our engine. Each run starts LibreOffice once: the tests keep to few runs.

#include "ConvertTestSupport.h"
#include "ProgramRunner.h"
#include "RunningProgram.h"
#include "WordTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace cli_test {
namespace {

using wordtest::formatsFixture;

const std::string kMarker = "[[INSERT]]";
const std::string kMasterBefore = "Master before the marker";
const std::string kMasterAfter = "master after the marker.";

std::string documentText(const std::string& kind)
{
    return "Text of the " + kind + " document.";
}

// The position of the first line at or after `from` that holds `text`; npos when none does.
std::size_t lineHolding(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos)
            return i;
    }
    return std::string::npos;
}

// Each of `texts` on a line of its own kind, in this order.
void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts)
{
    std::size_t from = 0;
    for (const std::string& text : texts) {
        const std::size_t at = lineHolding(lines, text, from);
        ASSERT_NE(at, std::string::npos) << "\"" << text << "\" missing, or out of order";
        from = at + 1;
    }
}

std::vector<std::string> linesOfText(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line != "\r")
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// What poppler reads from a PDF ("" when it cannot).
std::string textOfPdf(const std::string& pdf)
{
    const std::string command = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[4096];
    while (pipe && !std::feof(pipe.get())) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get());
        text.append(buffer, got);
        if (got == 0)
            break;
    }
    return text;
}

class CommandLineFormatsTest : public ::testing::Test {
protected:
    std::string copyOf(const std::string& name) const
    {
        fs::copy_file(formatsFixture(name), scratch.file(name));
        return name;
    }

    ProgramResult insert(const std::vector<std::string>& arguments) const
    {
        return runProgram(TESSOLVANE_INSERT, arguments, scratch.path().string());
    }

    // The file's text as LibreOffice reads it, whatever its format.
    std::string libreOfficeText(const std::string& file) const
    {
        return converttest::textsWithLibreOffice({file}, scratch.file("readback")).front();
    }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    wordtest::ScratchFolder scratch;
};

TEST_F(CommandLineFormatsTest, DocumentsInEveryFormatGoAfterTheMarkerInTheirOrder)
{
    const std::string master = copyOf("master.docx");
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"doc", "doc_document.doc"},           {"rtf", "rtf_document.rtf"},
        {"odt", "odt_document.odt"},           {"fodt", "fodt_document.fodt"},
        {"html", "html_document.html"},        {"word2003", "word2003_document.xml"},
        {"strict", "strict_document.docx"},    {"text", "text_document.txt"},
    };
    std::vector<std::string> arguments = {master, kMarker};
    std::vector<std::string> expected = {kMasterBefore};
    for (const auto& [kind, name] : documents) {
        arguments.push_back(copyOf(name));
        expected.push_back(documentText(kind));
    }
    expected.push_back(kMasterAfter);
    const std::set<std::string> before = entries();

    const ProgramResult result = insert(arguments);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectInOrder(wordtest::blockLines(wordtest::readWithPythonDocx(scratch.file(master))), expected);
    EXPECT_EQ(entries(), before) << "a run leaves no file of its own";
}

struct MasterCase {
    std::string name;
    std::string master;
    std::string signature; // what the master's first bytes still are after the run
};

class MasterInItsOwnFormatTest : public CommandLineFormatsTest, public ::testing::WithParamInterface<MasterCase> {};

TEST_P(MasterInItsOwnFormatTest, IsWrittenBackInThatFormat)
{
    const std::string master = copyOf(GetParam().master);
    const std::string inserted = copyOf("inserted.docx");

    const ProgramResult result = insert({master, kMarker, inserted});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string bytes = wordtest::readFile(scratch.file(master));
    EXPECT_EQ(bytes.substr(0, GetParam().signature.size()), GetParam().signature);
    const std::string text = libreOfficeText(scratch.file(master));
    expectInOrder(linesOfText(text), {kMasterBefore, "Inserted paragraph from a docx.", "inserted cell", kMasterAfter});
}

INSTANTIATE_TEST_SUITE_P(
    Masters, MasterInItsOwnFormatTest,
    ::testing::Values(MasterCase{"OpenDocument", "odt_master.odt", std::string("PK\x03\x04", 4)},
                      MasterCase{"LegacyWord", "doc_master.doc", std::string("\xD0\xCF\x11\xE0", 4)},
                      MasterCase{"Rtf", "rtf_master.rtf", "{\\rtf"}),
    [](const auto& info) { return info.param.name; });

struct OutputCase {
    std::string name;
    std::string output;
    std::string signature;
};

class OutputFormatTest : public CommandLineFormatsTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputFormatTest, IsTheFormatOfTheOutputsExtensionAndTheMasterStays)
{
    const std::string master = copyOf("master.docx");
    const std::string document = copyOf("doc_document.doc");
    const std::string original = wordtest::readFile(scratch.file(master));
    const std::string output = GetParam().output;

    const ProgramResult result = insert({"-o", output, master, kMarker, document});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);
    const std::string bytes = wordtest::readFile(scratch.file(output));
    EXPECT_EQ(bytes.substr(0, GetParam().signature.size()), GetParam().signature);
    const bool pdf = fs::path(output).extension() == ".pdf";
    const std::string text = pdf ? textOfPdf(scratch.file(output)) : libreOfficeText(scratch.file(output));
    expectInOrder(linesOfText(text), {kMasterBefore, documentText("doc"), kMasterAfter});
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputFormatTest,
    ::testing::Values(OutputCase{"Pdf", "result.pdf", "%PDF"}, OutputCase{"OpenDocument", "result.odt", std::string("PK\x03\x04", 4)},
                      OutputCase{"LegacyWord", "result.doc", std::string("\xD0\xCF\x11\xE0", 4)},
                      OutputCase{"Rtf", "result.rtf", "{\\rtf"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandLineFormatsTest, ATextMasterIsRefusedInPlaceAndReadWithOutput)
{
    const std::string master = copyOf("text_master.txt");
    const std::string inserted = copyOf("inserted.docx");
    const std::string original = wordtest::readFile(scratch.file(master));

    const ProgramResult inPlace = insert({master, kMarker, inserted});
    EXPECT_EQ(inPlace.exitCode, 4);
    EXPECT_NE(inPlace.err.find("cannot use the master " + master), std::string::npos) << inPlace.err;
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);

    const ProgramResult copy = insert({"-o", "result.docx", master, kMarker, inserted});
    ASSERT_EQ(copy.exitCode, 0) << copy.err;
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);
    expectInOrder(wordtest::blockLines(wordtest::readWithPythonDocx(scratch.file("result.docx"))),
                  {kMasterBefore, "Inserted paragraph from a docx.", kMasterAfter});
}

TEST_F(CommandLineFormatsTest, WithoutLibreOfficeDocxStillWorksAndADocumentThatNeedsItIsNamed)
{
    const std::string master = copyOf("master.docx");
    const std::string inserted = copyOf("inserted.docx");
    const std::string legacy = copyOf("doc_document.doc");
    fs::create_directory(scratch.file("empty-path"));
    const auto insertWithoutLibreOffice = [&](const std::string& document) {
        tessolvane::test::RunningProgram run(TESSOLVANE_INSERT, {master, kMarker, document}, scratch.path().string(),
                                             {"PATH=" + scratch.file("empty-path")});
        return run.wait();
    };

    const std::string original = wordtest::readFile(scratch.file(master));
    const tessolvane::test::RunningProgram::Ending refused = insertWithoutLibreOffice(legacy);
    EXPECT_TRUE(refused.exited && refused.exitCode == 4) << refused.err;
    EXPECT_NE(refused.err.find("cannot read " + legacy + ": "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("apt install libreoffice-writer-nogui"), std::string::npos) << refused.err;
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);

    const tessolvane::test::RunningProgram::Ending done = insertWithoutLibreOffice(inserted);
    ASSERT_TRUE(done.exited && done.exitCode == 0) << done.err;
    expectInOrder(wordtest::blockLines(wordtest::readWithPythonDocx(scratch.file(master))),
                  {kMasterBefore, "Inserted paragraph from a docx.", kMasterAfter});
}

// Whether a process with this id still runs (a zombie of an ended one counts until it is reaped).
bool processRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

TEST_F(CommandLineFormatsTest, ASignalDuringAConversionEndsTheConverterAndLeavesNoTemporaryFile)
{
    const std::string master = copyOf("master.docx");
    const std::string legacy = copyOf("doc_document.doc");
    const std::string original = wordtest::readFile(scratch.file(master));
    // A converter that hangs: it says who it is, then sleeps.
    fs::create_directory(scratch.file("bin"));
    fs::create_directory(scratch.file("tmp"));
    const std::string pidFile = scratch.file("converter.pid");
    converttest::writeScript(scratch.file("bin/soffice"), "echo $$ > '" + pidFile + "'\nexec /bin/sleep 600\n");
    const std::set<std::string> before = entries();

    tessolvane::test::RunningProgram run(TESSOLVANE_INSERT, {master, kMarker, legacy}, scratch.path().string(),
                                         {"PATH=" + scratch.file("bin"), "TMPDIR=" + scratch.file("tmp")});
    std::string converterPid;
    for (int waited = 0; waited < 300 && converterPid.empty(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        converterPid = fs::exists(pidFile) ? wordtest::readFile(pidFile) : std::string();
    }
    ASSERT_FALSE(converterPid.empty()) << "the converter did not start";
    ASSERT_FALSE(converttest::entriesOf(scratch.file("tmp")).empty()) << "the converter's private folder exists by now";
    run.signal(SIGTERM);
    const tessolvane::test::RunningProgram::Ending ending = run.wait();

    EXPECT_FALSE(ending.exited) << ending.err;
    EXPECT_EQ(ending.signal, SIGTERM);
    const pid_t converter = static_cast<pid_t>(std::stol(converterPid));
    for (int waited = 0; waited < 50 && processRuns(converter); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(processRuns(converter)) << "the converter outlived the run";
    EXPECT_TRUE(converttest::entriesOf(scratch.file("tmp")).empty()) << "the converter's private folder stayed";
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);
    std::set<std::string> after = entries();
    after.erase("converter.pid");
    EXPECT_EQ(after, before);
}

struct UnreadableCase {
    std::string name;
    std::string document;
    bool dryRun;
};

class UnreadableDocumentTest : public CommandLineFormatsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDocumentTest, StopsTheRunBeforeAnythingIsInsertedNamingIt)
{
    const std::string master = copyOf("master.docx");
    const std::string good = copyOf("doc_document.doc");
    const std::string bad = copyOf(GetParam().document);
    const std::string original = wordtest::readFile(scratch.file(master));
    const std::set<std::string> before = entries();

    std::vector<std::string> arguments = {master, kMarker, good, bad};
    if (GetParam().dryRun)
        arguments.insert(arguments.begin(), "--dry-run");
    const ProgramResult result = insert(arguments);

    EXPECT_EQ(result.exitCode, 4);
    EXPECT_NE(result.err.find("cannot read " + bad + ": "), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(good), std::string::npos) << "only the file that cannot be read is named: " << result.err;
    EXPECT_EQ(wordtest::readFile(scratch.file(master)), original);
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, UnreadableDocumentTest,
    ::testing::Values(UnreadableCase{"DamagedDoc", "damaged.doc", false}, UnreadableCase{"PasswordProtectedDoc", "protected.doc", false},
                      UnreadableCase{"PictureNamedDoc", "picture.doc", false},
                      UnreadableCase{"DamagedDocInADryRun", "damaged.doc", true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace cli_test
