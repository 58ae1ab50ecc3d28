#include "OnePassInsertion.h"

#include "RunError.h"
#include "package/AtomicFile.h"
#include "package/WordError.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace cli {

namespace {

namespace fs = std::filesystem;

// The engine's failures while reading are the inputs' fault; while saving, the output's.
[[noreturn]] void rethrowAsRunError(const word::WordError& error)
{
    throw RunError(error.operation() == "save" ? ExitNotWritable : ExitUnreadable, error.what());
}

// No second try with a plain paste, as the window makes: our clipboard hands each copy to one
// paste only, and the engine's two pastes fail alike.
void paste(word::WordInstance& instance)
{
    instance.selection().PasteAndFormat(0);
}

void appendWarnings(std::vector<DocumentWarning>& all, const word::Document& document)
{
    for (const word::Warning& warning : document.warnings())
        all.push_back({warning.document, warning.text});
}

// Opens the master in `instance` and leaves the insertion point right after the marker.
word::Document& openAtMarker(word::WordInstance& instance, const std::string& masterPath, const std::string& marker)
{
    word::Document& master = instance.documents().Open(masterPath);
    if (marker.empty())
        throw RunError(ExitMarkerNotFound, "the marker text is empty; " + masterPath + " was not changed");
    word::Find& find = instance.selection().find();
    find.setText(marker);
    if (!find.Execute())
        throw RunError(ExitMarkerNotFound,
                       "the marker \"" + marker + "\" does not occur in " + masterPath + "; nothing was changed");
    instance.selection().MoveRight(word::UnitCharacter, 1);
    return master;
}

// Gathers the documents into a new document of `gathering`, with the calls and in the order of
// the window's transfer operations: orientation before the first paste; a page break after
// every document when asked, except that the last of two or more ends without one.
void gather(word::Launcher& launcher, word::WordInstance& gathering, const InsertionJob& job,
            const ProgressCallback& progress, std::vector<DocumentWarning>& warnings)
{
    word::Document& gathered = gathering.documents().add();
    gathering.selection().EndKey(word::UnitStory, 0);
    const word::Orientation orientation = job.orientation == PageOrientation::Portrait ? word::Orientation::Portrait
                                                                                       : word::Orientation::Landscape;
    gathered.pageSetup().setOrientation(static_cast<int>(orientation));

    const std::size_t n = job.documents.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress)
            progress(i, n, job.documents[i]);
        {
            // An instance per document, as the window's transfer operations use.
            std::unique_ptr<word::WordInstance> reader = launcher.start();
            word::Document& source = reader->documents().Open(job.documents[i]);
            source.range()->Copy();
            source.Close();
            reader->Quit();
        }

        try {
            paste(gathering);
        } catch (const word::WordError& error) {
            // The paste names the clipboard, not the file its content came from.
            throw RunError(ExitUnreadable, job.documents[i] + ": " + error.what());
        }
        appendWarnings(warnings, gathered);
        if (job.pageBreaks) {
            gathering.selection().InsertBreak(word::BreakPage);
            if (n >= 2 && i == n - 1) {
                gathering.selection().EndKey(word::UnitStory);
                gathering.selection().TypeBackspace();
            }
        }
    }
    if (progress)
        progress(n, n, {});
    gathered.range()->Copy();
    gathered.Close();
}

} // namespace

std::vector<DocumentWarning> insertInOnePass(word::Launcher& launcher, const InsertionJob& job,
                                             const ProgressCallback& progress)
{
    std::vector<DocumentWarning> warnings;
    try {
        std::unique_ptr<word::WordInstance> masterInstance = launcher.start();
        word::Document& master = openAtMarker(*masterInstance, job.masterPath, job.marker);
        {
            std::unique_ptr<word::WordInstance> gathering = launcher.start();
            gather(launcher, *gathering, job, progress, warnings);
            gathering->Quit();
        }
        paste(*masterInstance);
        appendWarnings(warnings, master);
        if (job.outputPath.empty())
            master.Save();
        else
            master.SaveAs(job.outputPath);
        masterInstance->Quit();
    } catch (const word::WordError& error) {
        rethrowAsRunError(error);
    }
    return warnings;
}

void checkMasterAndMarker(word::Launcher& launcher, const std::string& masterPath, const std::string& marker)
{
    try {
        std::unique_ptr<word::WordInstance> instance = launcher.start();
        openAtMarker(*instance, masterPath, marker);
        instance->Quit();
    } catch (const word::WordError& error) {
        rethrowAsRunError(error);
    }
}

void checkWritable(const std::string& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        throw RunError(ExitNotWritable, "cannot write " + path + ": it is a folder");
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, error))
        throw RunError(ExitNotWritable, "cannot write " + path + ": the folder " + folder.string() + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        throw RunError(ExitNotWritable, "cannot write " + path + ": the folder " + folder.string() + " is not writable");
    if (word::isReadOnlyFile(path))
        throw RunError(ExitNotWritable, "cannot write " + path + ": the file is read-only");
}

} // namespace cli
