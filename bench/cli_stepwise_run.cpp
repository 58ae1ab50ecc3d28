#include "cli_stepwise_run.h"

#include <cstdio>
#include <stdexcept>

namespace cli_bench {

namespace {

using word::Launcher;
using word::WordInstance;

void pasteClipboard(WordInstance& instance)
{
    try {
        instance.selection().PasteAndFormat(0);
    } catch (const std::exception&) {
        instance.selection().Paste();
    }
}

void reportWarnings(WordInstance& instance, const PasteWarnings& warnings)
{
    if (!warnings)
        return;
    for (const word::Warning& warning : instance.ActiveDocument().warnings())
        warnings(warning);
}

// The window saves its temporary document fast rather than small.
void saveActiveDocumentAs(WordInstance& instance, const std::string& path)
{
    word::Document& document = instance.ActiveDocument();
    document.setScratch();
    document.SaveAs(path);
}

void copyDocumentByFile(Launcher& launcher, const std::string& path)
{
    auto instance = launcher.start();
    word::Document& document = instance->documents().Open(path);
    document.range()->Copy();
    document.Close();
    instance->Quit();
}

void createClipboardWithDocumentByFile(Launcher& launcher, const std::string& path, const StepwiseOptions& options,
                                       const PasteWarnings& warnings)
{
    auto instance = launcher.start();
    word::Document& document = instance->documents().add();
    instance->selection().EndKey(word::UnitStory, 0);
    document.pageSetup().setOrientation(options.portrait ? 0 : 1);
    pasteClipboard(*instance);
    reportWarnings(*instance, warnings);
    if (options.pageBreaks)
        instance->selection().InsertBreak(word::BreakPage);
    saveActiveDocumentAs(*instance, path);
    instance->Quit();
}

void appendClipboardToDocumentByFile(Launcher& launcher, const std::string& path, const StepwiseOptions& options,
                                     bool lastOne, const PasteWarnings& warnings)
{
    auto instance = launcher.start();
    instance->documents().Open(path);
    instance->selection().EndKey(word::UnitStory, 0);
    pasteClipboard(*instance);
    reportWarnings(*instance, warnings);
    if (options.pageBreaks) {
        instance->selection().InsertBreak(word::BreakPage);
        if (lastOne) {
            instance->selection().EndKey(word::UnitStory);
            instance->selection().TypeBackspace();
        }
    }
    saveActiveDocumentAs(*instance, path);
    instance->Quit();
}

} // namespace

void runStepwiseInsertion(Launcher& launcher, const std::string& masterPath, const std::string& marker,
                          const std::vector<std::string>& documents, const std::string& temporaryPath,
                          const StepwiseOptions& options, const PasteWarnings& warnings)
{
    const std::size_t n = documents.size();
    for (std::size_t i = 1; i <= n; ++i) {
        copyDocumentByFile(launcher, documents[i - 1]);
        if (i == 1)
            createClipboardWithDocumentByFile(launcher, temporaryPath, options, warnings);
        else
            appendClipboardToDocumentByFile(launcher, temporaryPath, options, i == n, warnings);
    }

    auto master = launcher.start();
    word::Document& masterDocument = master->documents().Open(masterPath);
    master->selection().find().setText(marker);
    if (!master->selection().find().Execute())
        throw std::runtime_error("the marker does not occur in " + masterPath);
    master->selection().MoveRight(word::UnitCharacter, 1);
    copyDocumentByFile(launcher, temporaryPath);
    pasteClipboard(*master);
    reportWarnings(*master, warnings);
    masterDocument.Save();
    master->Quit();
    std::remove(temporaryPath.c_str());
}

} // namespace cli_bench
