#include "cli/CommandLine.h"

#include "TessolvaneVersion.h"
#include "word/DocumentFormat.h"

#include <charconv>
#include <functional>
#include <map>

namespace cli {

namespace {

using Switch = std::function<void(InsertRequest&)>;
using ValueOption = std::function<void(InsertRequest&, const std::string&)>;

const std::map<std::string, Switch>& switches()
{
    static const std::map<std::string, Switch> table = {
        {"--page-breaks", [](InsertRequest& r) { r.pageBreaks = true; }},
        {"-b", [](InsertRequest& r) { r.pageBreaks = true; }},
        {"--no-page-breaks", [](InsertRequest& r) { r.pageBreaks = false; }},
        {"--portrait", [](InsertRequest& r) { r.orientation = word::Orientation::Portrait; }},
        {"--landscape", [](InsertRequest& r) { r.orientation = word::Orientation::Landscape; }},
        {"--dry-run", [](InsertRequest& r) { r.dryRun = true; }},
        {"-n", [](InsertRequest& r) { r.dryRun = true; }},
        {"--progress", [](InsertRequest& r) { r.forceProgress = true; }},
        {"--help", [](InsertRequest& r) { r.showHelp = true; }},
        {"-h", [](InsertRequest& r) { r.showHelp = true; }},
        {"--version", [](InsertRequest& r) { r.showVersion = true; }},
    };
    return table;
}

unsigned parseThreads(const std::string& value)
{
    unsigned threads = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
    if (error != std::errc() || end != value.data() + value.size() || threads < 1 || threads > 256)
        throw UsageError("--threads takes a number of threads from 1 to 256, not \"" + value + "\"");
    return threads;
}

const std::map<std::string, ValueOption>& valueOptions()
{
    static const std::map<std::string, ValueOption> table = {
        {"--extension", [](InsertRequest& r, const std::string& v) { r.extension = v; }},
        {"-e", [](InsertRequest& r, const std::string& v) { r.extension = v; }},
        {"--output", [](InsertRequest& r, const std::string& v) { r.outputPath = v; }},
        {"-o", [](InsertRequest& r, const std::string& v) { r.outputPath = v; }},
        {"--threads", [](InsertRequest& r, const std::string& v) { r.threads = parseThreads(v); }},
    };
    return table;
}

void checkExtension(const std::string& extension)
{
    if (extension.empty())
        throw UsageError("--extension needs an extension such as docx, or * for every file");
    if (extension.front() == '.')
        throw UsageError("--extension takes the extension without its dot: docx, not .docx");
    if (extension.find('/') != std::string::npos)
        throw UsageError("--extension must not contain '/'");
}

} // namespace

InsertRequest parseCommandLine(const std::vector<std::string>& arguments)
{
    InsertRequest request;
    std::vector<std::string> positional;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (auto s = switches().find(argument); s != switches().end()) {
            s->second(request);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        auto option = valueOptions().find(name);
        if (option == valueOptions().end())
            throw UsageError("unknown option " + name + " (see --help)");
        if (equals != std::string::npos) {
            option->second(request, argument.substr(equals + 1));
        } else {
            if (i + 1 == arguments.size())
                throw UsageError(name + " needs a value (see --help)");
            option->second(request, arguments[++i]);
        }
    }

    if (request.showHelp || request.showVersion)
        return request;
    checkExtension(request.extension);
    if (positional.size() < 3)
        throw UsageError(positional.empty()      ? "missing the master document, the marker and the documents (see --help)"
                         : positional.size() == 1 ? "missing the marker and the documents (see --help)"
                                                  : "missing the documents to insert (see --help)");
    if (!request.outputPath.empty() && !word::saveFormatForPath(request.outputPath))
        throw UsageError("cannot write " + request.outputPath
                         + ": -o takes a file ending in .docx, .docm, .dotx, .dotm, .doc, .dot, .rtf, .odt, .ott, .fodt or .pdf");
    request.masterPath = positional[0];
    request.marker = positional[1];
    request.items.assign(positional.begin() + 2, positional.end());
    if (request.masterPath.empty())
        throw UsageError("the master document's path is empty");
    for (const std::string& item : request.items)
        if (item.empty())
            throw UsageError("a document path is empty");
    return request;
}

std::string helpText()
{
    return R"(Usage: tessolvane-insert [OPTIONS] MASTER MARKER DOCUMENT-OR-FOLDER...

Inserts the documents, in the order given, into MASTER directly after the first
occurrence of the text MARKER, and saves MASTER in place. A folder stands for every
file with the chosen extension in it and in its subfolders, as the window's "Add All
Word Files In Folder" adds them: the folder's own files first, then its subfolders
level by level, files and subfolders sorted by name ignoring case. Left out are files
whose names begin with "~" (lock files), hidden files (names beginning with "."),
subfolders whose names hold control characters or "?", and folders reached again
through links. MASTER is left unchanged when anything fails.
Pictures are copied from the documents' files when the result is written, so leave the
documents as they are until the run ends.

Documents and MASTER may be .docx, .docm, .dotx, .dotm or plain text, read natively, or
.doc, .dot, .rtf, .odt, .ott, .fodt, Strict Open XML, Word 2003 XML or HTML, which are
converted by LibreOffice (headless, one process for the whole run, before anything is
inserted). A MASTER in one of those formats is written back in its own format; a plain
text or HTML MASTER is refused (use -o). Formats are told by content, not by name.

While it runs, tessolvane-insert holds MASTER: a second run on it (from the command line
or the window) is refused, and LibreOffice shows MASTER as in use. If another program
saves MASTER during the run, its version is kept and nothing is written (status 6).
SIGINT, SIGTERM and SIGHUP leave MASTER as it was or wholly written and no file of ours
behind.

Options:
  -e, --extension EXT   extension of the files taken from folders, without the dot
                        (default: docx; * takes every file)
  -b, --page-breaks     put a page break between inserted documents
      --no-page-breaks  no page breaks between documents (default)
      --portrait        inserted content in portrait orientation (default)
      --landscape       inserted content in landscape orientation
  -o, --output FILE     write the result to FILE and leave MASTER unchanged; FILE's
                        extension gives the format: .docx, .docm, .dotx, .dotm, or
                        through LibreOffice .doc, .dot, .rtf, .odt, .ott, .fodt, .pdf
      --threads N       read documents on N threads in all (default: one per
                        processor); the result is the same for every N
  -n, --dry-run         list the documents that would be inserted, in order, check
                        that each can be read (converting those that need it) and
                        that MARKER occurs in MASTER, and write nothing
      --progress        show progress on standard error even when it is not a terminal
  -h, --help            show this help
      --version         show the version

Exit status:
  0  done
  1  unexpected failure
  2  usage error, no documents to insert, or MASTER also among the documents
  3  the marker is empty or does not occur in MASTER
  4  MASTER or a document is missing, unreadable or not a document, or a document
     changed during the run
  5  the result could not be written
  6  another program saved MASTER during the run; its version was kept
  7  another run is inserting into MASTER
  128+N  ended by signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP)

Examples:
  $ tessolvane-insert report.docx "[[APPENDICES]]" a.docx b.docx
  $ tessolvane-insert -b --landscape -o merged.docx report.docx "<<here>>" scans/
  $ tessolvane-insert --dry-run -e docm report.docx "<<here>>" letters/
)";
}

std::string versionText()
{
    return std::string("tessolvane-insert ") + tessolvane::Version + "\n";
}

} // namespace cli
