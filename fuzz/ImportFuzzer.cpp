// Inserts the fuzzer's document, twice and with page breaks, into a fixed master after its
// marker, as tessolvane-insert does; the result must be a sound document.

#include "OutputCheck.h"
#include "cli/OnePassInsertion.h"
#include "cli/RunError.h"
#include "word/Launchers.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string master = fuzzing::readFile(FUZZ_MASTER);
    const std::string folder = fuzzing::scratchFolder();
    const std::string input = folder + "/input.docx";
    fuzzing::writeFile(input, std::string(reinterpret_cast<const char*>(data), size));

    cli::InsertionJob job;
    job.masterPath = FUZZ_MASTER;
    job.marker = "@@FUZZ_MARKER@@";
    job.documents = {input, input};
    job.pageBreaks = true;
    job.orientation = size % 2 ? word::Orientation::Landscape : word::Orientation::Portrait;
    job.outputPath = folder + "/output.docx";
    std::remove(job.outputPath.c_str());

    word::InMemoryClipboard clipboard(cli::kClipboardPasting);
    word::EngineLauncher launcher(clipboard);
    try {
        cli::insertInOnePass(launcher, clipboard, job);
    } catch (const cli::RunError&) {
        return 0;
    }
    fuzzing::requireSoundOutput(fuzzing::readFile(job.outputPath), master);
    return 0;
}
