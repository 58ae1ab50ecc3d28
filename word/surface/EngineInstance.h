#pragma once
// An instance of our own document engine, standing in for the word processor: it holds open
// documents, the active one's selection, and reaches the clipboard it was given.

#include "word/surface/DocumentOpener.h"
#include "word/surface/EngineDocument.h"
#include "word/WordInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace word {

class EngineInstance : public WordInstance {
public:
    // `shelf`, when given, is shared by the instances of one launcher: scratch documents left
    // saved and unchanged go onto it when the instance ends, and opening their file takes them back.
    // `opener`, also shared, reads and writes the formats other than packages (one without a
    // converter when not given).
    explicit EngineInstance(Clipboard& clipboard, std::shared_ptr<SavedDocumentShelf> shelf = nullptr,
                            std::shared_ptr<DocumentOpener> opener = nullptr);
    ~EngineInstance() override;

    std::string defaultValue() const override { return InstanceDefaultValue; }
    Documents& documents() override;
    Document& activeDocument() override;
    Selection& selection() override;
    void Quit() override;

    // Used by the documents and the selection.
    EngineDocument& open(const std::string& path);
    EngineDocument& addBlank();
    int openCount() const;
    EngineDocument& active(const char* call);

private:
    class DocumentsImpl;
    class SelectionImpl;
    class FindImpl;

    void requireRunning(const char* call) const;
    EngineDocument& adopt(std::unique_ptr<EngineDocument> document);
    void forget(EngineDocument& document);
    // A closed document's content goes onto the shelf when it may, else it is freed at once.
    void letGo(EngineDocument& document);

    Clipboard& clipboard_;
    std::shared_ptr<SavedDocumentShelf> shelf_;
    std::shared_ptr<DocumentOpener> opener_;
    std::unique_ptr<DocumentsImpl> documents_;
    std::unique_ptr<SelectionImpl> selection_;
    std::vector<EngineDocument*> open_;                 // in opening order, the active one last
    std::vector<std::unique_ptr<EngineDocument>> all_;  // closed ones too: references stay valid
    int untitled_ = 0;
    bool quit_ = false;
};

} // namespace word
