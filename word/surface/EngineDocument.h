#pragma once
// One open document of an engine instance: its package, its selection and the editing rules
// that the selection calls apply to its main text.

#include "word/WordInstance.h"

#include "word/surface/DocumentOpener.h"
#include "word/import/FragmentImporter.h"
#include "word/model/PasteSplice.h"
#include "word/package/Package.h"
#include "word/surface/SavedDocumentShelf.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace word {

class EngineDocument : public Document {
public:
    // `path` is "" for a new document. `clipboard` receives copies and feeds pastes.
    EngineDocument(std::unique_ptr<Package> package, std::string path, std::string name, Clipboard& clipboard);
    // A document taken back from the shelf: as if its file had been opened.
    EngineDocument(SavedDocumentShelf::Document kept, std::string path, std::string name, Clipboard& clipboard);
    ~EngineDocument() override;

    std::unique_ptr<Range> range() override;
    PageSetup& pageSetup() override;
    void Save() override;
    void SaveAs(const std::string& path) override;
    void SaveAs(const std::string& path, SaveFormat format) override;
    void Close() override;
    std::string fullName() const override;
    std::vector<Warning> warnings() const override { return warnings_; }
    // A scratch document is saved uncompressed and unsynced, and is opened again at once by the
    // same engine: a save over the file that this engine last wrote, unchanged since, stays in
    // memory and reaches the file only when the engine lets go of the document (see
    // writePendingSave and SavedDocumentShelf). The file always holds a complete earlier save.
    void setScratch() override
    {
        saveOptions_.compressionLevel = 0;
        saveOptions_.durability = Durability::Unsynced;
        scratch_ = true;
    }
    // A scratch document saved by this instance, unchanged since, and held by nobody else, is
    // handed over for the shelf (with the identity of its file and any save still pending); the
    // document is closed then. Anything else gives nothing.
    std::optional<SavedDocumentShelf::Document> releaseToShelf();
    // Writes a save that stayed in memory to the file, unless somebody else changed or removed
    // the file since this engine wrote it. Throws WordError (stage Save).
    void writePendingSave();
    // Frees the content of a closed document (what a copy put on the clipboard stays there).
    void releaseContent();

    // What the file held, which decides the format Save() writes; `opener` writes the formats
    // other than packages.
    void setFormat(DocumentFormat format, std::shared_ptr<DocumentOpener> opener);
    // The identity of the file when it was read (taken before reading it). Save() replaces the
    // file only while it is still that one: another program's save in between is kept.
    void setReadIdentity(std::optional<FileIdentity> identity) { read_ = std::move(identity); }

    // A new document (Documents.add) takes the style sheet of the first document pasted into
    // it, as long as nothing else was put in it: gathered content keeps its own look.
    void setAdoptsFirstStyleSheet(bool adopts) { adoptsStyleSheet_ = adopts; }
    // Called by Close(), so that the instance forgets the document.
    void setCloseHandler(std::function<void(EngineDocument&)> handler) { onClose_ = std::move(handler); }
    void markClosed() { closed_ = true; }
    const std::string& path() const { return path_; }

    // The main text, as Range.Text gives it.
    std::string text() const;
    void copyToClipboard();
    void setOrientation(Orientation orientation);
    Orientation orientation() const;

    // Selection calls on this document.
    bool find(const std::string& needle);
    void moveRight(int unit, int count);
    void endKey(int unit, std::optional<int> extend);
    void insertBreak(int type);
    void typeBackspace();
    void paste(const char* call);
    std::string selectedText() const;

private:
    class RangeImpl;
    class PageSetupImpl;

    pugi::xml_node body() const;
    pugi::xml_node editableBody();
    void requireOpen(const char* call) const;
    void ensureParagraphAtEnd(pugi::xml_node body);
    void collapseSelection();
    void deleteSelection();
    void adoptStyleSheet(const Package& source);
    // What the section rules need of this document (see model/Sections.h).
    paste::SectionParts sectionParts();
    // The relationship id of an empty header (or footer) part of the main part, made when the
    // package has none yet.
    std::string emptyHeaderFooter(bool footer);
    // Takes the package back from the clipboard before it changes: a copy stays as it was.
    void beforeChange();
    // The options of a save now: the engine's thread count for compressing joins them.
    SaveOptions saveOptions() const;

    std::shared_ptr<Package> package_;
    std::string path_;
    std::string name_;
    Clipboard& clipboard_;
    std::unique_ptr<PageSetupImpl> pageSetup_;
    std::unique_ptr<FragmentImporter> importer_;
    std::vector<Warning> warnings_;
    SaveOptions saveOptions_;
    std::shared_ptr<DocumentOpener> opener_;
    std::optional<SaveFormat> saveFormat_ = SaveFormat::Docx; // empty: Save() refuses, saying why
    std::string saveRefusal_;
    paste::Point start_; // the selection; an insertion point when start_ equals end_
    paste::Point end_;
    void recordSave();

    // Saves a scratch document in memory only, when its file is still the one this engine wrote.
    bool keepSaveInMemory(const std::string& path);

    bool onClipboard_ = false; // package_ was put on the clipboard as it is
    bool scratch_ = false;
    // A scratch document's file as this engine last wrote it.
    std::optional<FileIdentity> written_;
    bool changedSinceSave_ = true;
    bool savedHere_ = false;   // saved since it was opened or added
    bool saveInMemory_ = false; // the last save has not reached the file yet
    // The file at path_ as this document last read or wrote it; empty for a new document.
    std::optional<FileIdentity> read_;
    bool closed_ = false;
    bool adoptsStyleSheet_ = false;
    bool appending_ = false; // the point was moved to the end by EndKey and stayed there
    pugi::xml_node pointSection_; // the section at the point, known after a paste; else null
    std::optional<sections::Kinds> kindsAtEnd_; // see paste::SectionParts
    std::string emptyParts_[2];                 // relationship ids of the empty header and footer, once known
    std::function<void(EngineDocument&)> onClose_;
};

} // namespace word
