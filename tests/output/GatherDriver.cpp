// Inserts documents into a master the way the window does, through the word-processor surface of
// our engine, by running the window's own statements (tessolvane::insertion::runStepwise): every
// document is copied to the clipboard and gathered into a temporary document (page breaks between
// documents when asked, the gathered pages in the chosen orientation); then the master is opened,
// the marker found, the gathered document copied and pasted right after it, and the master saved
// in place. The output checks read the result with readers of their own.
//
// Usage: tessolvane_gather_driver --master FILE --marker TEXT --temp FILE [--breaks] [--landscape]
//        DOCUMENT...

#include "insertion/StepwiseRun.h"
#include "word/Launchers.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string master;
    std::string marker;
    std::string temp;
    bool pageBreaks = false;
    bool landscape = false;
    std::vector<std::string> documents;
};

// The documents to insert; what a paste could not carry over goes to standard error, named by
// the document it concerns.
class WarningDocuments : public tessolvane::insertion::ListedDocuments {
public:
    using ListedDocuments::ListedDocuments;
    void pasted(word::WordInstance& instance) override
    {
        for (const word::Warning& warning : instance.activeDocument().warnings())
            std::cerr << "warning: " << warning.document << ": " << warning.text << '\n';
    }
};

bool parse(int argc, char** argv, Options& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--master" && hasValue)
            options.master = argv[++index];
        else if (argument == "--marker" && hasValue)
            options.marker = argv[++index];
        else if (argument == "--temp" && hasValue)
            options.temp = argv[++index];
        else if (argument == "--breaks")
            options.pageBreaks = true;
        else if (argument == "--landscape")
            options.landscape = true;
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            options.documents.push_back(argument);
    }
    return !options.master.empty() && !options.marker.empty() && !options.temp.empty() && !options.documents.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: " << argv[0]
                  << " --master FILE --marker TEXT --temp FILE [--breaks] [--landscape] DOCUMENT...\n";
        return 2;
    }
    try {
        word::InMemoryClipboard clipboard;
        word::EngineLauncher launcher(clipboard);
        const tessolvane::insertion::FixedOptions insertOptions(
            options.pageBreaks, options.landscape ? word::Orientation::Landscape : word::Orientation::Portrait,
            options.marker);
        WarningDocuments documents(options.documents);
        tessolvane::insertion::runStepwise(launcher, clipboard, insertOptions, documents, options.master, options.temp);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
