// Documents shaped to break the engine (fields ending outside their runs, references nested in
// dropped references, the largest 64-bit bookmark id, a master that rebinds the mc prefix, parts
// without a content type, XML that only a lenient parser takes), inserted through the command
// line and through the window's step-by-step engine calls. Each run ends in a sound document, as
// other readers check it, or in a clean refusal that leaves the master as it was.

#include "CliFixture.h"
#include "ProgramRunner.h"
#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"
#include "insertion/StepwiseRun.h"
#include "word/WordError.h"
#include "word/Launchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace cli_test {
namespace {

// Where a case's inputs come from: the inputs that once broke the engine, the fuzzers' seeds and
// fixed documents.
fs::path fuzzFile(const std::string& name)
{
    return fs::path(FUZZ_FOLDER) / name;
}

struct HostileCase {
    std::string name;
    std::string master;                 // under fuzz/
    std::string marker;
    std::vector<std::string> documents; // under fuzz/
    // Empty: a sound document comes out. Else the one-line refusal holds this text.
    std::string refusal = {};
    std::string warningPart = {};       // a warning of the command line that must appear
};

void PrintTo(const HostileCase& hostile, std::ostream* out)
{
    *out << hostile.name;
}

class HostileDocument : public CliFixture, public testing::WithParamInterface<HostileCase> {
protected:
    // Copies the case's inputs into the working folder; returns the master's and the documents' paths there.
    std::vector<std::string> prepare()
    {
        const HostileCase& c = GetParam();
        std::vector<std::string> paths = {copyIn(c.master, "master-" + fs::path(c.master).filename().string())};
        for (std::size_t i = 0; i < c.documents.size(); ++i)
            paths.push_back(copyIn(c.documents[i], std::to_string(i) + "-" + fs::path(c.documents[i]).filename().string()));
        return paths;
    }

    std::string copyIn(const std::string& source, const std::string& name)
    {
        const fs::path target = work_ / name;
        fs::copy_file(fuzzFile(source), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        return target.string();
    }

    // What independent readers find wrong with the document (nothing when sound).
    static std::string problemsOf(const std::string& document)
    {
        const ProgramResult result = runProgram(CLI_DOCX_PYTHON, {CHECK_OUTPUT_SCRIPT, document}, ".");
        return result.exitCode == 0 ? std::string() : result.out + result.err;
    }
};

TEST_P(HostileDocument, CommandLineWritesASoundDocumentOrRefusesCleanly)
{
    const HostileCase& c = GetParam();
    const std::vector<std::string> paths = prepare();
    const std::string masterBefore = readBytes(paths[0]);
    const std::string output = path("out.docx");
    std::vector<std::string> arguments = {"-b", "-o", output, paths[0], c.marker};
    arguments.insert(arguments.end(), paths.begin() + 1, paths.end());

    const ProgramResult result = runProgram(TESSOLVANE_INSERT, arguments, work_.string());

    EXPECT_EQ(readBytes(paths[0]), masterBefore);
    if (c.refusal.empty()) {
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(problemsOf(output), "");
        EXPECT_NE(result.err.find(c.warningPart), std::string::npos) << result.err;
    } else {
        EXPECT_NE(result.exitCode, 0);
        EXPECT_GT(result.exitCode, 0) << "ended by a signal: " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_P(HostileDocument, WindowEngineCallsWriteASoundDocumentOrRefuseCleanly)
{
    const HostileCase& c = GetParam();
    const std::vector<std::string> paths = prepare();
    const std::string masterBefore = readBytes(paths[0]);
    word::InMemoryClipboard clipboard;
    word::EngineLauncher launcher(clipboard);
    const tessolvane::insertion::FixedOptions options(true, word::Orientation::Portrait, c.marker);
    tessolvane::insertion::ListedDocuments documents({paths.begin() + 1, paths.end()});

    std::string refusal;
    try {
        tessolvane::insertion::runStepwise(launcher, clipboard, options, documents, paths[0], path("gathered.docx"));
    } catch (const word::WordError& error) {
        refusal = error.what();
    }

    if (c.refusal.empty()) {
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(problemsOf(paths[0]), "");
    } else {
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_EQ(readBytes(paths[0]), masterBefore);
    }
}

const std::string kFuzzMarker = "@@FUZZ_MARKER@@";

INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileDocument,
    testing::Values(
        // A field's closing character directly in the paragraph, imported twice (the second
        // paste splits the paragraph after the first one's field).
        HostileCase{"ImportedFieldEndOutsideARun", "findings/master-with-marker.docx", kFuzzMarker,
                    {"findings/import-field-end-outside-run.docx", "findings/import-field-end-outside-run.docx"}},
        // The same on the master's side: the marker sits inside such a field.
        HostileCase{"MasterFieldEndOutsideARun", "findings/master-field-end-outside-run.docx", "abcdef",
                    {"documents/document.docx"}},
        // The minimized form of it carries a prefix bound to nothing and declared four times.
        HostileCase{"MasterNotWellFormed", "findings/paste-split-at-paragraph-level-field-end.docx", "e",
                    {"documents/document.docx"}, "is not well-formed XML"},
        HostileCase{"NestedDanglingNoteReferences", "findings/master-with-marker.docx", kFuzzMarker,
                    {"findings/import-nested-dangling-note-refs.docx"}},
        HostileCase{"NestedDanglingNoteReferencesTwoDeep", "findings/master-with-marker.docx", kFuzzMarker,
                    {"findings/import-nested-dangling-note-refs-depth2.docx"}},
        HostileCase{"DanglingReferencesTenDeep", "findings/master-with-marker.docx", kFuzzMarker,
                    {"findings/import-assertion-in-fragment-import.docx"}},
        // New bookmarks beside one whose id is the largest 64-bit number.
        HostileCase{"MasterWithTheLargestBookmarkId", "findings/master-huge-bookmark-id.docx", kFuzzMarker,
                    {"findings/import-field-end-outside-run.docx", "documents/document.docx"}},
        HostileCase{"MasterRebindsTheMcPrefix", "findings/master-mc-prefix-rebound.docx", kFuzzMarker,
                    {"seeds/inline-containers.docx"}},
        // A GIF without a content type takes image/gif; a part of an unknown kind stays behind.
        HostileCase{"PartsWithoutAContentType", "documents/master.docx", kFuzzMarker, {"seeds/untyped-part.docx"},
                    "", "untyped-part.docx: The part /word/media/image2.qqq has no content type and was left out"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

} // namespace
} // namespace cli_test
