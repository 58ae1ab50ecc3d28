// tessolvane-insert as scripts see it: exit statuses, messages, what is written and what not.
// Inputs are made by python-docx; outputs are read back with python-docx.

#include "CliFixture.h"
#include "ProgramRunner.h"
#include "TessolvaneVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace cli_test {
namespace {

const std::string kMarker = "<<INSERT>>";

class ProgramTest : public CliFixture {
protected:
    ProgramResult insert(const std::vector<std::string>& arguments) const
    {
        return runProgram(TESSOLVANE_INSERT, arguments, work_.string());
    }
};

const std::string kNewPage = "SECTION portrait tall nextPage";
const std::string kSamePage = "SECTION portrait tall continuous";

// The master's blocks around the inserted ones; "Text before" keeps the marker. The sections:
// the master's before the marker, each document's, the master's after them.
std::vector<std::string> masterAround(const std::vector<std::string>& inserted, const std::vector<std::string>& sections)
{
    std::vector<std::string> lines = {"P Master title", "P Text before <<INSERT>>"};
    lines.insert(lines.end(), inserted.begin(), inserted.end());
    lines.push_back("P  text after.");
    lines.push_back("P Closing paragraph.");
    lines.insert(lines.end(), sections.begin(), sections.end());
    return lines;
}

const std::vector<std::string> kOne = {"P One heading", "P One body text.", "P One item A", "P One item B"};
const std::vector<std::string> kTwo = {"P Two body text.", "T Two r1c1|Two r1c2|Two r2c1|Two r2c2", "IMAGE"};
const std::vector<std::string> kThree = {"P Three bold text.", "P Three step 1", "P Three step 2"};

// The names of a snapshot's files, without their bytes.
std::vector<std::string> fileNames(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct FailureCase {
    std::string name;
    std::function<void(const fs::path& work)> prepare; // changes the working folder first
    std::vector<std::string> arguments;
    int exitCode;
    std::string messagePart;
};

class FailingRun : public ProgramTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingRun, ExitsWithItsCodeAndOneLineAndChangesNothing)
{
    const FailureCase& c = GetParam();
    if (c.prepare)
        c.prepare(work_);
    const auto before = snapshot();

    const ProgramResult result = insert(c.arguments);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.err.rfind("tessolvane-insert: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(snapshot(), before) << "a file was written or changed";
}

INSTANTIATE_TEST_SUITE_P(
    Program, FailingRun,
    testing::Values(
        FailureCase{"NoArguments", {}, {}, 2, "missing the master"},
        FailureCase{"UnknownOption", {}, {"--fast", "master.docx", kMarker, "one.docx"}, 2, "unknown option --fast"},
        FailureCase{"FolderWithoutDocuments", [](const fs::path& w) { fs::create_directory(w / "empty"); },
                    {"master.docx", kMarker, "empty"}, 2, "no documents to insert"},
        FailureCase{"MarkerNotFound", {}, {"master.docx", "<<ELSEWHERE>>", "one.docx"}, 3, "does not occur in"},
        FailureCase{"MarkerAcrossParagraphs", {}, {"master.docx", "after.Closing", "one.docx"}, 3, "does not occur in"},
        FailureCase{"MarkerEmpty", {}, {"master.docx", "", "one.docx"}, 3, "marker text is empty"},
        FailureCase{"MarkerNotFoundWithOutput", {}, {"-o", "out.docx", "master.docx", "nowhere", "one.docx"}, 3,
                    "does not occur in"},
        FailureCase{"MarkerNotFoundInDryRun", {}, {"--dry-run", "master.docx", "nowhere", "one.docx"}, 3,
                    "does not occur in"},
        FailureCase{"DocumentMissing", {}, {"master.docx", kMarker, "one.docx", "gone.docx"}, 4, "gone.docx"},
        FailureCase{"DocumentNotADocument", {}, {"master.docx", kMarker, "one.docx", "not-a-document.docx"}, 4,
                    "not-a-document.docx"},
        FailureCase{"DocumentNotADocumentAmongDocumentsReadAhead", {},
                    {"--threads", "3", "master.docx", kMarker, "one.docx", "two.docx", "not-a-document.docx", "three.docx"},
                    4, "not-a-document.docx"},
        FailureCase{"ThreadsZero", {}, {"--threads", "0", "master.docx", kMarker, "one.docx"}, 2,
                    "--threads takes a number of threads from 1 to 256"},
        FailureCase{"ThreadsNotANumber", {}, {"--threads", "all", "master.docx", kMarker, "one.docx"}, 2,
                    "--threads takes a number of threads from 1 to 256"},
        FailureCase{"DocumentEmptyFile", [](const fs::path& w) { std::ofstream(w / "empty.docx"); },
                    {"master.docx", kMarker, "empty.docx"}, 4, "empty.docx"},
        FailureCase{"MasterMissing", {}, {"gone.docx", kMarker, "one.docx"}, 4, "gone.docx"},
        FailureCase{"MasterNotADocument", {}, {"not-a-document.docx", kMarker, "one.docx"}, 4, "not-a-document.docx"},
        FailureCase{"MasterAmongTheDocuments", {}, {"master.docx", kMarker, "one.docx", "master.docx"}, 2,
                    "also among the documents"},
        FailureCase{"MasterInAFolderGiven", {}, {"-o", "out.docx", "master.docx", kMarker, "."}, 2,
                    "also among the documents"},
        FailureCase{"OutputFolderMissing", {}, {"-o", "no/such/out.docx", "master.docx", kMarker, "one.docx"}, 5,
                    "does not exist"},
        FailureCase{"OutputIsAFolder", [](const fs::path& w) { fs::create_directory(w / "out.docx"); },
                    {"--output=out.docx", "master.docx", kMarker, "one.docx"}, 5, "it is a folder"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgramTest, HelpPrintsUsageAndExitsZero)
{
    const ProgramResult result = insert({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("Usage: tessolvane-insert", 0), 0u);
    EXPECT_TRUE(result.err.empty());
}

TEST_F(ProgramTest, VersionPrintsOneLineAndExitsZero)
{
    const ProgramResult result = insert({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, std::string("tessolvane-insert ") + tessolvane::Version + "\n");
    EXPECT_TRUE(result.err.empty());
}

TEST_F(ProgramTest, DryRunListsInOrderAndWritesNothing)
{
    fs::create_directories(work_ / "more/sub");
    fs::copy_file(work_ / "one.docx", work_ / "more/b.docx");
    fs::copy_file(work_ / "two.docx", work_ / "more/a.docx");
    fs::copy_file(work_ / "three.docx", work_ / "more/sub/c.docx");
    fs::copy_file(work_ / "three.docx", work_ / "more/~$lock.docx");
    const auto before = snapshot();

    const ProgramResult result = insert({"--dry-run", "master.docx", kMarker, "three.docx", "more", "one.docx"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "three.docx\nmore/a.docx\nmore/b.docx\nmore/sub/c.docx\none.docx\n");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ProgramTest, OutputLeavesTheMasterUntouched)
{
    const std::string master = readBytes(path("master.docx"));

    const ProgramResult result = insert({"-o", "out.docx", "master.docx", kMarker, "one.docx", "two.docx", "three.docx"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(path("master.docx")), master);
    // Documents with the master's page continue on the same page.
    EXPECT_EQ(readBack(path("out.docx")),
              masterAround(join({kOne, kTwo, kThree}), {kNewPage, kSamePage, kSamePage, kSamePage, kSamePage}));
}

TEST_F(ProgramTest, ThreadCountLeavesTheOutputByteForByteTheSame)
{
    const std::vector<std::string> documents = {"one.docx", "two.docx", "three.docx", "two.docx", "one.docx", "three.docx"};
    std::map<std::string, std::string> outputs;
    for (const std::string threads : {"1", "2", "5"}) {
        std::vector<std::string> arguments = {"--threads", threads, "-b", "-o", "out-" + threads + ".docx", "master.docx", kMarker};
        arguments.insert(arguments.end(), documents.begin(), documents.end());
        const ProgramResult result = insert(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        outputs[threads] = readBytes(path("out-" + threads + ".docx"));
    }
    EXPECT_EQ(outputs["2"], outputs["1"]);
    EXPECT_EQ(outputs["5"], outputs["1"]);
}

TEST_F(ProgramTest, InPlaceWithPageBreaksBetweenDocumentsOnly)
{
    const auto fixtures = fileNames(snapshot());

    const ProgramResult result = insert({"--page-breaks", "master.docx", kMarker, "one.docx", "two.docx", "three.docx"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A page break and the next document's section break make one new page: the break is the
    // section's start.
    EXPECT_EQ(readBack(path("master.docx")),
              masterAround(join({kOne, kTwo, kThree}), {kNewPage, kSamePage, kNewPage, kNewPage, kSamePage}));
    EXPECT_EQ(fileNames(snapshot()), fixtures) << "only the fixtures remain: no temporary file is left behind";
}

TEST_F(ProgramTest, SingleDocumentWithPageBreaksKeepsItsBreak)
{
    const ProgramResult result = insert({"-b", "master.docx", kMarker, "three.docx"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The master's text after the document starts a new page.
    EXPECT_EQ(readBack(path("master.docx")), masterAround(kThree, {kNewPage, kSamePage, kNewPage}));
}

TEST_F(ProgramTest, LandscapeGivesTheInsertedContentASectionOfItsOwn)
{
    const ProgramResult result = insert({"--landscape", "-o", "out.docx", "master.docx", kMarker, "one.docx"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBack(path("out.docx")),
              masterAround(kOne, {kNewPage, "SECTION landscape wide nextPage", kNewPage}));
}

TEST_F(ProgramTest, ProgressGoesToStandardErrorWhenAsked)
{
    const ProgramResult quiet = insert({"-o", "a.docx", "master.docx", kMarker, "one.docx", "two.docx"});
    const ProgramResult shown = insert({"--progress", "-o", "b.docx", "master.docx", kMarker, "one.docx", "two.docx"});

    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(quiet.err.find("Inserting:"), std::string::npos) << "standard error is no terminal here: " << quiet.err;
    EXPECT_NE(shown.err.find("Inserting: one.docx"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("Inserting: two.docx"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("100%"), std::string::npos) << shown.err;
}

TEST_F(ProgramTest, WhatCouldNotBeCarriedIsWarnedOnceNamingItsDocuments)
{
    const ProgramResult result =
        insert({"-o", "out.docx", "master.docx", kMarker, "broken-styles.docx", "one.docx", "broken-styles.docx"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("tessolvane-insert: warning: ", 0), 0u) << line;
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << result.err;
    // The document inserted twice is named once; nothing speaks of the clipboard.
    EXPECT_NE(result.err.find("warning: broken-styles.docx: The styles of the document could not be read"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("clipboard"), std::string::npos) << result.err;
    EXPECT_EQ(readBack(path("out.docx")),
              masterAround(join({kOne, kOne, kOne}), {kNewPage, kSamePage, kSamePage, kSamePage, kSamePage}));
}

// The page layout as a real word processor makes it: LibreOffice turns the output into a PDF,
// whose pages poppler's tools measure and read.
TEST_F(ProgramTest, LibreOfficeLaysOutLandscapePagesForTheInsertedDocumentsOnly)
{
    ASSERT_EQ(insert({"-b", "--landscape", "-o", "out.docx", "master.docx", kMarker, "one.docx", "three.docx"}).exitCode, 0);
    const ProgramResult converted = runProgram(
        "soffice",
        {"-env:UserInstallation=file://" + path("profile"), "--headless", "--infilter=MS Word 2007 XML",
         "--convert-to", "pdf", "--outdir", path("pdf"), path("out.docx")},
        work_.string());
    ASSERT_TRUE(fs::exists(path("pdf/out.pdf"))) << "LibreOffice could not read the output: " << converted.err;

    const ProgramResult info = runProgram("pdfinfo", {"-f", "1", "-l", "99", path("pdf/out.pdf")}, work_.string());
    std::vector<std::string> shapes;
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        double width = 0;
        double height = 0;
        if (std::sscanf(line.c_str(), "Page %*d size: %lf x %lf", &width, &height) == 2)
            shapes.push_back(width > height ? "wide" : "tall");
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{"tall", "wide", "wide", "tall"}));

    // One pdftotext call for every page: it ends each page with a form feed.
    const ProgramResult text = runProgram("pdftotext", {path("pdf/out.pdf"), "-"}, work_.string());
    std::vector<std::string> pages;
    std::istringstream pageTexts(text.out);
    for (std::string page; std::getline(pageTexts, page, '\f');)
        pages.push_back(page);
    const std::vector<std::string> textOnPage = {"Text before <<INSERT>>", "One heading", "Three bold text.",
                                                 "Closing paragraph."};
    for (std::size_t page = 1; page <= textOnPage.size(); ++page) {
        const std::string onPage = page <= pages.size() ? pages[page - 1] : std::string();
        EXPECT_NE(onPage.find(textOnPage[page - 1]), std::string::npos) << "page " << page << ":\n" << onPage;
    }
}

} // namespace
} // namespace cli_test
