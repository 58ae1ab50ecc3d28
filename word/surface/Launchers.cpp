#include "word/Launchers.h"

#include "word/WordError.h"
#include "word/surface/DocumentOpener.h"
#include "word/surface/EngineInstance.h"

#include <cstdlib>

namespace word {

EngineLauncher::EngineLauncher(Clipboard& clipboard)
    : clipboard_(clipboard)
    , shelf_(std::make_shared<SavedDocumentShelf>())
    , opener_(std::make_shared<DocumentOpener>())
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

void EngineLauncher::writePendingSaves()
{
    shelf_->writePendingSave();
}

void keepLocalTimeZone()
{
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
}

void EngineLauncher::readAhead(const std::vector<std::string>& documents, unsigned workers)
{
    // Two packages waiting per worker keep every worker busy while the run imports one.
    opener_->readAhead(documents, workers, 2 * static_cast<std::size_t>(workers));
}

void EngineLauncher::setPreparingThreads(unsigned threads)
{
    opener_->setPreparingThreads(threads);
}

void EngineLauncher::setConverter(std::shared_ptr<DocumentConverter> converter)
{
    opener_->setConverter(std::move(converter));
}

} // namespace word
