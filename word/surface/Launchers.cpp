#include "Launchers.h"

#include "DocumentOpener.h"
#include "EngineInstance.h"
#include "RecordingInstance.h"
#include "package/WordError.h"

#include <filesystem>
#include <fstream>

namespace word {

std::vector<std::string> LinuxProcessTable::processNames() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string comm;
        std::ifstream(entry.path() / "comm") >> comm;
        if (!comm.empty())
            names.push_back(comm);
        std::string command;
        std::getline(std::ifstream(entry.path() / "cmdline"), command, '\0');
        if (!command.empty())
            names.push_back(std::filesystem::path(command).filename().string());
    }
    return names;
}

bool isWordProcessorProcess(const std::string& processName)
{
    static const char* const known[] = {"soffice.bin", "soffice", "swriter", "lowriter", "oosplash",
                                        "WINWORD.EXE", "winword.exe", "abiword", "wps", "calligrawords"};
    for (const char* k : known) {
        if (processName == k)
            return true;
    }
    return false;
}

EngineLauncher::EngineLauncher(Clipboard& clipboard, std::shared_ptr<const ProcessTable> processes)
    : clipboard_(clipboard)
    , processes_(std::move(processes))
    , shelf_(std::make_shared<SavedDocumentShelf>())
    , opener_(std::make_shared<DocumentOpener>())
{
}

EngineLauncher::EngineLauncher(Clipboard& clipboard)
    : EngineLauncher(clipboard, std::make_shared<LinuxProcessTable>())
{
}

std::unique_ptr<WordInstance> EngineLauncher::start()
{
    return std::make_unique<EngineInstance>(clipboard_, shelf_, opener_);
}

PreparedRun EngineLauncher::prepare(const std::string& masterPath, const std::vector<std::string>& documents)
{
    return opener_->prepare(masterPath, documents);
}

void EngineLauncher::setConverter(std::shared_ptr<DocumentConverter> converter)
{
    opener_->setConverter(std::move(converter));
}

std::unique_ptr<WordInstance> EngineLauncher::attachRunning()
{
    for (const std::string& name : processes_->processNames()) {
        if (isWordProcessorProcess(name))
            return std::make_unique<EngineInstance>(clipboard_, nullptr, opener_);
    }
    throw WordError("attach", "Word.Application", "no word processor is running");
}

std::unique_ptr<WordInstance> FailingLauncher::start()
{
    throw WordError("start", "Word.Application", "the word processor cannot be started");
}

std::unique_ptr<WordInstance> FailingLauncher::attachRunning()
{
    throw WordError("attach", "Word.Application", "no word processor is running");
}

RecordingLauncher::RecordingLauncher(Launcher& inner)
    : inner_(inner)
    , log_(std::make_shared<Log>())
{
}

RecordingLauncher::~RecordingLauncher() = default;

std::unique_ptr<WordInstance> RecordingLauncher::start()
{
    log_->record("start");
    std::unique_ptr<WordInstance> instance = inner_.start();
    ++log_->started;
    return std::make_unique<RecordingInstance>(std::move(instance), log_);
}

std::unique_ptr<WordInstance> RecordingLauncher::attachRunning()
{
    log_->record("attach");
    return std::make_unique<RecordingInstance>(inner_.attachRunning(), log_);
}

PreparedRun RecordingLauncher::prepare(const std::string& masterPath, const std::vector<std::string>& documents)
{
    log_->record("prepare(" + masterPath + "," + std::to_string(documents.size()) + ")");
    return inner_.prepare(masterPath, documents);
}

const std::vector<std::string>& RecordingLauncher::calls() const
{
    return log_->calls;
}

void RecordingLauncher::clearCalls()
{
    log_->calls.clear();
}

int RecordingLauncher::instancesStarted() const
{
    return log_->started;
}

void RecordingLauncher::failCallsStartingWith(const std::string& prefix)
{
    log_->failing.push_back(prefix);
}

} // namespace word
