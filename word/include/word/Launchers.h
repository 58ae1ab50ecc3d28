#pragma once
// The launcher of our own document engine's instances, standing in for starting the word
// processor.

#include "word/WordInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace word {

class DocumentConverter;
class DocumentOpener;
class SavedDocumentShelf;

// Lets the C library keep the local time zone once read. Without TZ set, it looks at
// /etc/localtime again for every time it converts, and reading a package converts the time of
// each of its parts: tens of file lookups for each document. TZ is set to that same file, so the
// zone stays what it was (for converter processes too). Call at the start of main, before any
// other thread runs; TZ set by the user is left alone.
void keepLocalTimeZone();

class EngineLauncher : public Launcher {
public:
    explicit EngineLauncher(Clipboard& clipboard);

    std::unique_ptr<WordInstance> start() override;
    // Converts, in one batch, the documents (and the master) that need the converter; see
    // DocumentOpener::prepare.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents) override;
    void writePendingSaves() override;
    void readAhead(const std::vector<std::string>& documents, unsigned workers) override;
    // The threads that prepare() recognises a long list of files on; one unless told.
    void setPreparingThreads(unsigned threads);

    // The converter for the formats other than packages and plain text. Without one, documents
    // in those formats fail with a message that says what to install.
    void setConverter(std::shared_ptr<DocumentConverter> converter);

private:
    Clipboard& clipboard_;
    std::shared_ptr<SavedDocumentShelf> shelf_;
    std::shared_ptr<DocumentOpener> opener_;
};

} // namespace word
