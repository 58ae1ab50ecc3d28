// tessolvane-insert: inserts documents into a master document after a marker text, from the
// command line. See --help; the exit statuses are in ExitCodes.h.

#include "cli/CommandLine.h"
#include "cli/DocumentScan.h"
#include "cli/ExitCodes.h"
#include "cli/OnePassInsertion.h"
#include "cli/Preparation.h"
#include "cli/ProgressLine.h"
#include "cli/RunChecks.h"
#include "cli/RunError.h"
#include "cli/Warnings.h"
#include "cleanup/CleanupRegistry.h"
#include "convert/LibreOfficeConverter.h"
#include "insertion/MasterLock.h"
#include "word/Launchers.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

void complain(const std::string& message)
{
    std::fprintf(stderr, "tessolvane-insert: %s\n", message.c_str());
}

int run(const cli::InsertRequest& request)
{
    const cli::ScanResult scan = cli::scanDocuments(request.items, request.extension);
    for (const std::string& warning : scan.warnings)
        complain("warning: " + warning);
    if (scan.files.empty())
        throw cli::RunError(cli::ExitUsage, "no documents to insert: no file with the extension "
                                                + request.extension + " in the folders given");

    cli::checkMaster(request.masterPath, scan.files);
    const bool inPlace = request.outputPath.empty();
    if (!request.dryRun)
        cli::checkWritable(inPlace ? request.masterPath : request.outputPath);

    // One run at a time on a master that is written in place; taken before the master is read.
    std::optional<tessolvane::insertion::MasterLock> lock;
    if (inPlace && !request.dryRun) {
        try {
            lock.emplace(request.masterPath, "tessolvane-insert");
        } catch (const tessolvane::insertion::MasterInUse& busy) {
            throw cli::RunError(cli::ExitMasterInUse, busy.what());
        }
    }

    word::InMemoryClipboard clipboard(cli::kClipboardPasting);
    const auto launcher = std::make_unique<word::EngineLauncher>(clipboard);
    launcher->setConverter(std::make_shared<convert::LibreOfficeConverter>());
    launcher->setPreparingThreads(cli::threadsFor(request.threads));
    // A dry run converts too, so that it reports every file that the run could not read.
    const word::PreparedRun prepared =
        cli::prepareRun(*launcher, request.masterPath, scan.files, inPlace, [](const std::string& line) { complain(line); });

    if (request.dryRun) {
        cli::checkMasterAndMarker(*launcher, clipboard, request.masterPath, request.marker);
        for (const std::string& file : scan.files)
            std::printf("%s\n", file.c_str());
        return cli::ExitDone;
    }

    cli::InsertionJob job;
    job.masterPath = request.masterPath;
    job.marker = request.marker;
    job.documents = scan.files;
    job.pageBreaks = request.pageBreaks;
    job.orientation = request.orientation;
    job.outputPath = request.outputPath;
    if (!inPlace)
        job.outputFormat = *word::saveFormatForPath(request.outputPath); // checked with the arguments
    job.threads = request.threads;

    cli::ProgressLine progress(stderr, request.forceProgress);
    const auto onDocument = [&](std::size_t done, std::size_t total, const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        progress.update(done, total, path.empty() ? "Saving" : "Inserting: " + name);
    };
    std::vector<word::Warning> warnings;
    try {
        warnings = cli::insertInOnePass(*launcher, clipboard, job, onDocument);
    } catch (...) {
        progress.finish();
        throw;
    }
    progress.finish();
    for (const std::string& warning : cli::summarizeWarnings(warnings))
        complain("warning: " + warning);
    return cli::ExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    word::keepLocalTimeZone();
    // A signal removes our lock and scratch files and ends the converter before the program dies of it.
    cleanup::installSignalCleanup();
    try {
        const cli::InsertRequest request = cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (request.showHelp) {
            std::fputs(cli::helpText().c_str(), stdout);
            return cli::ExitDone;
        }
        if (request.showVersion) {
            std::fputs(cli::versionText().c_str(), stdout);
            return cli::ExitDone;
        }
        return run(request);
    } catch (const cli::UsageError& error) {
        complain(error.what());
        return cli::ExitUsage;
    } catch (const cli::ScanError& error) {
        complain(error.what());
        return cli::ExitUnreadable;
    } catch (const cli::RunError& error) {
        complain(error.what());
        return error.code();
    } catch (const std::exception& error) {
        complain(std::string("unexpected failure: ") + error.what());
        return cli::ExitFailure;
    }
}
