#include "word/testing/RecordingLauncher.h"

#include "word/testing/RecordingInstance.h"

namespace word {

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

void RecordingLauncher::beforeEachCall(std::function<void(const std::string& call)> action)
{
    log_->before = std::move(action);
}

void RecordingLauncher::failCallsStartingWith(const std::string& prefix)
{
    log_->failing.push_back(prefix);
}

} // namespace word
