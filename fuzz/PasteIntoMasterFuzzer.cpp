// Uses the fuzzer's document as the master: the window's step-by-step run gathers a fixed
// document and pastes it after the marker (or, where the marker is missing, at the end); the
// saved master must be a sound document.

#include "OutputCheck.h"
#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"
#include "insertion/StepwiseRun.h"
#include "word/WordError.h"
#include "word/Launchers.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// The marker the seeds carry; a master without it takes the paste at its end.
void pasteAtEnd(word::Launcher& launcher, const std::string& masterPath)
{
    auto source = launcher.start();
    word::Document& document = source->documents().Open(FUZZ_DOCUMENT);
    document.range()->Copy();
    document.Close();
    source->Quit();
    auto master = launcher.start();
    word::Document& masterDocument = master->documents().Open(masterPath);
    master->selection().EndKey(word::UnitStory, 0);
    master->selection().PasteAndFormat(0);
    masterDocument.Save();
    master->Quit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzzing::scratchFolder();
    const std::string masterPath = folder + "/master.docx";
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzzing::writeFile(masterPath, input);

    word::InMemoryClipboard clipboard;
    word::EngineLauncher launcher(clipboard);
    const tessolvane::insertion::FixedOptions options(size % 2 == 0, word::Orientation::Portrait, "@@FUZZ_MARKER@@");
    tessolvane::insertion::ListedDocuments documents({FUZZ_DOCUMENT});
    try {
        tessolvane::insertion::runStepwise(launcher, clipboard, options, documents, masterPath,
                                           folder + "/gathered.docx");
    } catch (const word::WordError&) {
        return 0;
    } catch (const std::runtime_error&) { // the marker is missing
        try {
            pasteAtEnd(launcher, masterPath);
        } catch (const word::WordError&) {
            return 0;
        }
    }
    fuzzing::requireSoundOutput(fuzzing::readFile(masterPath), input);
    return 0;
}
