// The command line's one pass gives the same document as the window's step-by-step run (the
// window's own statements, with the temporary document saved and opened again for every
// document), compared part by part; and the window's run gives the same whether
// the temporary document comes back from memory or is read from its file at every step.

#include "CliFixture.h"
#include "cli/OnePassInsertion.h"
#include "PackageDiff.h"
#include "insertion/StepwiseRun.h"
#include "word/Launchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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

// Every instance from a launcher of its own, so that nothing is kept in memory between the
// steps: the temporary document is read from its file every time.
class LauncherPerInstance : public word::Launcher {
public:
    explicit LauncherPerInstance(word::Clipboard& clipboard) : clipboard_(clipboard) {}
    std::unique_ptr<word::WordInstance> start() override
    {
        launchers_.push_back(std::make_unique<word::EngineLauncher>(clipboard_));
        return launchers_.back()->start();
    }

private:
    word::Clipboard& clipboard_;
    std::vector<std::unique_ptr<word::EngineLauncher>> launchers_;
};

TEST_P(SameAsWindowRun, PartByPart)
{
    const EquivalenceCase& c = GetParam();
    std::vector<std::string> documents;
    for (const std::string& name : c.documents)
        documents.push_back(path(name));
    fs::copy_file(path("master.docx"), path("window.docx"));

    const word::Orientation orientation = c.landscape ? word::Orientation::Landscape : word::Orientation::Portrait;
    const tessolvane::insertion::FixedOptions insertOptions(c.pageBreaks, orientation, "<<INSERT>>");
    tessolvane::insertion::ListedDocuments listed(documents);

    word::InMemoryClipboard windowClipboard;
    word::EngineLauncher windowLauncher(windowClipboard);
    tessolvane::insertion::runStepwise(windowLauncher, windowClipboard, insertOptions, listed, path("window.docx"),
                                       path("temp.doc"));

    fs::copy_file(path("master.docx"), path("window-from-disk.docx"));
    word::InMemoryClipboard fromDiskClipboard;
    LauncherPerInstance fromDiskLauncher(fromDiskClipboard);
    tessolvane::insertion::runStepwise(fromDiskLauncher, fromDiskClipboard, insertOptions, listed,
                                       path("window-from-disk.docx"), path("temp-from-disk.doc"));

    cli::InsertionJob job;
    job.masterPath = path("master.docx");
    job.marker = "<<INSERT>>";
    job.documents = documents;
    job.pageBreaks = c.pageBreaks;
    job.orientation = orientation;
    job.outputPath = path("cli.docx");
    word::InMemoryClipboard cliClipboard(cli::kClipboardPasting);
    word::EngineLauncher cliLauncher(cliClipboard);
    cli::insertInOnePass(cliLauncher, cliClipboard, job);

    DiffOptions options;
    options.volatileElements = {"dcterms:modified"};
    const std::vector<std::string> differences = diffPackages(path("window.docx"), path("cli.docx"), options);
    EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
    const std::vector<std::string> fromDisk = diffPackages(path("window-from-disk.docx"), path("window.docx"), options);
    EXPECT_TRUE(fromDisk.empty()) << testing::PrintToString(fromDisk);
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
                                    true, false},
                    // Headers written out, hidden with empty parts, sections kept and turned.
                    EquivalenceCase{"SectionsWithHeadersBetweenPlainDocuments",
                                    {"sections.docx", "one.docx", "sections.docx", "three.docx"}, false, true},
                    EquivalenceCase{"SectionsWithHeadersAndPageBreaks", {"one.docx", "sections.docx", "sections.docx"},
                                    true, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace cli_test
