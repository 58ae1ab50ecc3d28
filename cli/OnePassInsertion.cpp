#include "cli/OnePassInsertion.h"

#include "cli/RunError.h"
#include "insertion/InsertionSteps.h"
#include "word/WordError.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace cli {

namespace {

namespace insertion = tessolvane::insertion;

// The engine's failures while reading are the inputs' fault; while saving, the output's; a
// master that another program saved meanwhile has a status of its own.
[[noreturn]] void rethrowAsRunError(const word::WordError& error)
{
    switch (error.stage()) {
    case word::WordError::Stage::Save:
        throw RunError(ExitNotWritable, error.what());
    case word::WordError::Stage::Changed:
        throw RunError(ExitMasterChanged, error.what());
    default:
        throw RunError(ExitUnreadable, error.what());
    }
}

// The job's documents; what each paste could not carry over is collected.
class JobDocuments : public insertion::ListedDocuments {
public:
    JobDocuments(const InsertionJob& job, std::vector<word::Warning>& warnings)
        : ListedDocuments(job.documents)
        , warnings_(warnings)
    {
    }

    void pasted(word::WordInstance& instance) override
    {
        for (const word::Warning& warning : instance.activeDocument().warnings())
            warnings_.push_back(warning);
    }

private:
    std::vector<word::Warning>& warnings_;
};

// The run's own procedures as the command line runs them: plain statements, so that the first
// failure ends the run, and the job's options.
class OnePass {
public:
    OnePass(word::Launcher& launcher, word::Clipboard& clipboard, const InsertionJob& job)
        : options_(job.pageBreaks, job.orientation, job.marker)
        , documents_(job, warnings_)
        , steps_({launcher, clipboard, procedures_, options_, documents_})
    {
    }

    insertion::InsertionSteps& steps() { return steps_; }
    insertion::TransferOperations& operations() { return steps_.operations(); }
    std::vector<word::Warning>& warnings() { return warnings_; }

private:
    std::vector<word::Warning> warnings_;
    insertion::PlainProcedures procedures_;
    insertion::FixedOptions options_;
    JobDocuments documents_;
    insertion::InsertionSteps steps_;
};

// Opens the master in an instance of its own and leaves the insertion point right after the
// marker (the run's marker step).
insertion::MarkerPosition openAtMarker(OnePass& pass, const std::string& masterPath, const std::string& marker)
{
    insertion::PlainStatements plain;
    insertion::MarkerPosition at = pass.steps().findMarker(plain, masterPath);
    if (at.found)
        return at;
    if (marker.empty())
        throw RunError(ExitMarkerNotFound, "the marker text is empty; " + masterPath + " was not changed");
    throw RunError(ExitMarkerNotFound, "the marker \"" + marker + "\" does not occur in " + masterPath + "; nothing was changed");
}

// Gathers the documents into a new document of `gathering`, document by document as the window's
// transfer operations do: orientation before the first paste; a page break after every document
// when asked, except that the last of two or more ends without one.
void gather(OnePass& pass, word::WordInstance& gathering, const InsertionJob& job, const ProgressCallback& progress)
{
    word::Document& gathered = gathering.documents().Add();
    gathering.selection().EndKey(word::UnitStory, 0);
    gathered.pageSetup().setOrientation(job.orientation);

    insertion::TransferOperations& operations = pass.operations();
    insertion::PlainStatements plain;
    const std::size_t n = job.documents.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress)
            progress(i, n, job.documents[i]);
        // An instance per document, as the window's transfer operations use.
        operations.CopyDocumentByFile(job.documents[i]);
        try {
            operations.pasteInto(gathering);
        } catch (const word::WordError& error) {
            // The paste names the clipboard, not the file its content came from.
            throw RunError(ExitUnreadable, job.documents[i] + ": " + error.what());
        }
        operations.endGatheredDocument(plain, {}, &gathering, n >= 2 && i == n - 1);
    }
    if (progress)
        progress(n, n, {});
    gathered.range()->Copy();
    gathered.Close();
}

} // namespace

std::vector<word::Warning> insertInOnePass(word::Launcher& launcher, word::Clipboard& clipboard, const InsertionJob& job,
                                         const ProgressCallback& progress)
{
    OnePass pass(launcher, clipboard, job);
    const unsigned threads = threadsFor(job.threads);
    launcher.readAhead(job.documents, threads - 1);
    try {
        insertion::MarkerPosition master = openAtMarker(pass, job.masterPath, job.marker);
        {
            std::unique_ptr<word::WordInstance> gathering = launcher.start();
            gather(pass, *gathering, job, progress);
            gathering->Quit();
        }
        pass.operations().pasteInto(*master.instance);
        if (job.outputPath.empty())
            master.document->Save();
        else
            master.document->SaveAs(job.outputPath, job.outputFormat);
        master.instance->Quit();
    } catch (const word::WordError& error) {
        rethrowAsRunError(error);
    }
    return std::move(pass.warnings());
}

unsigned threadsFor(unsigned requested)
{
    return requested ? requested : std::max(1u, std::thread::hardware_concurrency());
}

void checkMasterAndMarker(word::Launcher& launcher, word::Clipboard& clipboard, const std::string& masterPath,
                          const std::string& marker)
{
    InsertionJob job;
    job.masterPath = masterPath;
    job.marker = marker;
    OnePass pass(launcher, clipboard, job);
    try {
        openAtMarker(pass, masterPath, marker).instance->Quit();
    } catch (const word::WordError& error) {
        rethrowAsRunError(error);
    }
}

} // namespace cli
