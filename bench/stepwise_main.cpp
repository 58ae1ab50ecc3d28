// tessolvane-bench-stepwise: the window's insertion run without a window, for the benchmark.
// Usage: tessolvane-bench-stepwise [--page-breaks] [--landscape] MASTER MARKER DOCUMENT...
// Changes MASTER in place, as the window does; the temporary document is written beside it.

#include "insertion/StepwiseRun.h"
#include "word/Launchers.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    bool pageBreaks = false;
    word::Orientation orientation = word::Orientation::Portrait;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--page-breaks")
            pageBreaks = true;
        else if (argument == "--landscape")
            orientation = word::Orientation::Landscape;
        else
            positional.push_back(argument);
    }
    if (positional.size() < 3) {
        std::fprintf(stderr, "usage: tessolvane-bench-stepwise [--page-breaks] [--landscape] MASTER MARKER DOCUMENT...\n");
        return 2;
    }
    const std::filesystem::path master = positional[0];
    const std::filesystem::path temporary = master.parent_path() / "temp.doc";
    if (std::filesystem::exists(temporary)) {
        std::fprintf(stderr, "tessolvane-bench-stepwise: %s exists already\n", temporary.c_str());
        return 1;
    }
    try {
        word::InMemoryClipboard clipboard;
        word::EngineLauncher launcher(clipboard);
        const tessolvane::insertion::FixedOptions options(pageBreaks, orientation, positional[1]);
        tessolvane::insertion::ListedDocuments documents({positional.begin() + 2, positional.end()});
        tessolvane::insertion::runStepwise(launcher, clipboard, options, documents, master.string(), temporary.string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessolvane-bench-stepwise: %s\n", error.what());
        return 1;
    }
    return 0;
}
