#pragma once
// The launcher of our own document engine's instances, standing in for starting the word
// processor. Whether a word processor is already running is a question for the operating system,
// which the caller answers (tests with a fixed answer).

#include "word/WordInstance.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace word {

class DocumentConverter;
class DocumentOpener;
class SavedDocumentShelf;

class EngineLauncher : public Launcher {
public:
    // True when a word processor is running that may hold the user's documents open.
    using RunningCheck = std::function<bool()>;

    // Without `running`, no word processor counts as running.
    explicit EngineLauncher(Clipboard& clipboard, RunningCheck running = {});

    std::unique_ptr<WordInstance> start() override;
    // An engine instance standing for the running word processor; throws WordError (stage
    // Attach) when `running` says none runs.
    std::unique_ptr<WordInstance> attachRunning() override;
    // Converts, in one batch, the documents (and the master) that need the converter; see
    // DocumentOpener::prepare.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents) override;
    void writePendingSaves() override;
    void readAhead(const std::vector<std::string>& documents, unsigned workers) override;

    // The converter for the formats other than packages and plain text. Without one, documents
    // in those formats fail with a message that says what to install.
    void setConverter(std::shared_ptr<DocumentConverter> converter);

private:
    Clipboard& clipboard_;
    RunningCheck running_;
    std::shared_ptr<SavedDocumentShelf> shelf_;
    std::shared_ptr<DocumentOpener> opener_;
};

} // namespace word
