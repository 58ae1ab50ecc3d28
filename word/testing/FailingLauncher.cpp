#include "word/testing/FailingLauncher.h"

#include "word/WordError.h"

namespace word {

std::unique_ptr<WordInstance> FailingLauncher::start()
{
    throw WordError(WordError::Stage::Start, "Word.Application", "the word processor cannot be started");
}

} // namespace word
