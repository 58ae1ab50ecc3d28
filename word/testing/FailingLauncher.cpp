#include "word/testing/FailingLauncher.h"

#include "word/WordError.h"

namespace word {

std::unique_ptr<WordInstance> FailingLauncher::start()
{
    throw WordError(WordError::Stage::Start, "Word.Application", "the word processor cannot be started");
}

std::unique_ptr<WordInstance> FailingLauncher::attachRunning()
{
    throw WordError(WordError::Stage::Attach, "Word.Application", "no word processor is running");
}

} // namespace word
