// Inserts documents into a master the way the program does, through the word-processor surface
// of our engine: every document is copied to the clipboard and gathered into a temporary
// document (page breaks between documents when asked, the gathered pages in the chosen
// orientation), then the gathered document is copied and pasted right after the first occurrence
// of the marker in the master, which is saved in place. The output checks read the result with
// readers of their own.
//
// Usage: tessolvane_gather_driver --master FILE --marker TEXT --temp FILE [--breaks] [--landscape]
//        DOCUMENT...

#include "package/WordError.h"
#include "surface/Launchers.h"

#include <cstring>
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

void reportWarnings(word::WordInstance& instance, const std::string& what)
{
    for (const std::string& warning : instance.ActiveDocument().warnings())
        std::cerr << "warning (" << what << "): " << warning << '\n';
}

// PasteClipboard: the formatted paste, and the plain one when that fails.
void pasteClipboard(word::WordInstance& instance)
{
    try {
        instance.selection().PasteAndFormat(0);
    } catch (const word::WordError&) {
        instance.selection().Paste();
    }
}

void copyDocumentByFile(word::Launcher& launcher, const std::string& path)
{
    auto instance = launcher.start();
    word::Document& document = instance->documents().Open(path);
    document.range()->Copy();
    document.Close();
    instance->Quit();
}

enum class Gathering { First, Middle, Last };

void gather(word::Launcher& launcher, const Options& options, const std::string& source, Gathering step)
{
    auto instance = launcher.start();
    if (step == Gathering::First) {
        word::Document& document = instance->documents().add();
        document.setCompressionLevel(1);
        instance->selection().EndKey(word::UnitStory, 0);
        document.pageSetup().setOrientation(options.landscape ? 1 : 0);
    } else {
        instance->documents().Open(options.temp).setCompressionLevel(1);
        instance->selection().EndKey(word::UnitStory, 0);
    }
    pasteClipboard(*instance);
    reportWarnings(*instance, source);
    if (options.pageBreaks) {
        instance->selection().InsertBreak(word::BreakPage);
        if (step == Gathering::Last) {
            instance->selection().EndKey(word::UnitStory);
            instance->selection().TypeBackspace();
        }
    }
    instance->ActiveDocument().SaveAs(options.temp);
    instance->Quit();
}

void insertIntoMaster(word::Launcher& launcher, const Options& options)
{
    copyDocumentByFile(launcher, options.temp);
    auto instance = launcher.start();
    word::Document& master = instance->documents().Open(options.master);
    instance->selection().find().setText(options.marker);
    if (!instance->selection().find().Execute())
        throw word::WordError("find", options.master, "the marker \"" + options.marker + "\" is not in the master");
    instance->selection().MoveRight(word::UnitCharacter, 1);
    pasteClipboard(*instance);
    reportWarnings(*instance, "master");
    master.Save();
    instance->Quit();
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
        word::EngineLauncher launcher(clipboard, std::make_shared<word::FixedProcessTable>(std::vector<std::string>{}));
        const std::size_t count = options.documents.size();
        for (std::size_t index = 0; index < count; ++index) {
            copyDocumentByFile(launcher, options.documents[index]);
            const Gathering step = index == 0 ? Gathering::First
                : index + 1 == count          ? Gathering::Last
                                              : Gathering::Middle;
            gather(launcher, options, options.documents[index], step);
        }
        insertIntoMaster(launcher, options);
    } catch (const word::WordError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
