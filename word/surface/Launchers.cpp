#include "word/Launchers.h"

#include "word/WordError.h"
#include "word/surface/EngineInstance.h"

namespace word {

EngineLauncher::EngineLauncher(Clipboard& clipboard, RunningCheck running)
    : clipboard_(clipboard)
    , running_(std::move(running))
    , shelf_(std::make_shared<SavedDocumentShelf>())
{
}

std::unique_ptr<WordInstance> EngineLauncher::start()
{
    return std::make_unique<EngineInstance>(clipboard_, shelf_);
}

std::unique_ptr<WordInstance> EngineLauncher::attachRunning()
{
    if (running_ && running_())
        return std::make_unique<EngineInstance>(clipboard_);
    throw WordError(WordError::Stage::Attach, "Word.Application", "no word processor is running");
}

} // namespace word
