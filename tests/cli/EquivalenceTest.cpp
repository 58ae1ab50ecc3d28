// The command line's one pass gives the same document as the window's step-by-step run (its
// transfer operations' calls on the word surface, with the temporary document saved and opened
// again for every document), compared part by part.

#include "CliFixture.h"
#include "OnePassInsertion.h"
#include "PackageDiff.h"
#include "cli_stepwise_run.h"
#include "surface/Launchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace cli_test {
namespace {

struct EquivalenceCase {
    std::string name;
    std::vector<std::string> documents;
    bool pageBreaks;
    bool landscape;
};

class SameAsWindowRun : public CliFixture, public testing::WithParamInterface<EquivalenceCase> {};

TEST_P(SameAsWindowRun, PartByPart)
{
    const EquivalenceCase& c = GetParam();
    std::vector<std::string> documents;
    for (const std::string& name : c.documents)
        documents.push_back(path(name));
    fs::copy_file(path("master.docx"), path("window.docx"));

    word::InMemoryClipboard windowClipboard;
    word::EngineLauncher windowLauncher(windowClipboard);
    cli_bench::runStepwiseInsertion(windowLauncher, path("window.docx"), "<<INSERT>>", documents, path("temp.doc"),
                                    {c.pageBreaks, !c.landscape});

    cli::InsertionJob job;
    job.masterPath = path("master.docx");
    job.marker = "<<INSERT>>";
    job.documents = documents;
    job.pageBreaks = c.pageBreaks;
    job.orientation = c.landscape ? cli::PageOrientation::Landscape : cli::PageOrientation::Portrait;
    job.outputPath = path("cli.docx");
    word::InMemoryClipboard cliClipboard;
    word::EngineLauncher cliLauncher(cliClipboard);
    cli::insertInOnePass(cliLauncher, job);

    DiffOptions options;
    options.volatileElements = {"dcterms:modified"};
    const std::vector<std::string> differences = diffPackages(path("window.docx"), path("cli.docx"), options);
    EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
}

INSTANTIATE_TEST_SUITE_P(
    Equivalence, SameAsWindowRun,
    testing::Values(EquivalenceCase{"OneDocument", {"one.docx"}, false, false},
                    EquivalenceCase{"OneDocumentWithPageBreak", {"two.docx"}, true, false},
                    EquivalenceCase{"TwoDocumentsWithPageBreaks", {"one.docx", "two.docx"}, true, false},
                    EquivalenceCase{"ThreeDocuments", {"one.docx", "two.docx", "three.docx"}, false, false},
                    EquivalenceCase{"ThreeDocumentsWithPageBreaksLandscape", {"one.docx", "two.docx", "three.docx"},
                                    true, true},
                    EquivalenceCase{"SameDocumentsRepeated", {"two.docx", "three.docx", "two.docx", "three.docx"},
                                    true, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace cli_test
