#pragma once
// The word-processor surface the insertion run and the transfer operations drive: one instance
// (started for one operation and ended by Quit()), its documents, and the selection of its
// active document. Every failing call throws WordError with a message that names the operation,
// the file and the reason.
//
// Names: a member that stands for a method of the word processor keeps the method's name as the
// word processor spells it (Open, Add, SaveAs, Copy, Execute, EndKey, Quit); one that stands for
// a property or an object it holds is a Qt-style accessor named after it (documents(),
// selection(), activeDocument(), range(), pageSetup(), text() and setText(), setOrientation());
// our own additions are Qt style too (warnings(), setScratch()).

#include "word/Clipboard.h"
#include "word/DocumentFormat.h"
#include "word/Orientation.h"
#include "word/PreparedRun.h"
#include "word/WordError.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace word {

inline constexpr const char* InstanceDefaultValue = "Microsoft Word";

inline constexpr int UnitCharacter = 1;
inline constexpr int UnitStory = 6;
inline constexpr int BreakPage = 7;

class Document;

// The whole main text of a document.
class Range {
public:
    virtual ~Range() = default;
    // Puts the whole main text on the instance's clipboard as a fragment.
    virtual void Copy() = 0;
    virtual std::string text() const = 0;
};

class PageSetup {
public:
    virtual ~PageSetup() = default;
    virtual void setOrientation(Orientation orientation) = 0;
    virtual Orientation orientation() const = 0;
};

class Document {
public:
    virtual ~Document() = default;
    virtual std::unique_ptr<Range> range() = 0;
    virtual PageSetup& pageSetup() = 0;
    // Writes the document in place, in the format it was read in.
    virtual void Save() = 0;
    // Writes the document under `path` as an Office Open XML package, whatever the name's
    // extension: the scratch document "temp.doc" is one.
    virtual void SaveAs(const std::string& path) = 0;
    // Writes the document under `path` in `format` (see saveFormatForPath); later saves keep
    // that path and format.
    virtual void SaveAs(const std::string& path, SaveFormat format)
    {
        if (format != SaveFormat::Docx)
            throw WordError(WordError::Stage::Save, "SaveAs", path, "this document can only be written as a Word document (.docx)");
        SaveAs(path);
    }
    virtual void Close() = 0;
    virtual std::string fullName() const = 0;
    // What the last paste could not carry over, each naming the document it concerns.
    virtual std::vector<Warning> warnings() const = 0;
    // Marks a scratch document that is read again at once by the same engine: later saves store
    // its parts uncompressed and do not force the file to disk, and a save over the file the
    // engine last wrote may stay in memory until the engine lets go of the document or is asked
    // to write it (Launcher::writePendingSaves). The file always holds a complete save; each
    // write replaces it atomically.
    virtual void setScratch() {}
};

class Find {
public:
    virtual ~Find() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
    // Finds the next occurrence from the selection on; it becomes the selection. Returns whether
    // it was found; the selection is unchanged when not.
    virtual bool Execute() = 0;
};

class Selection {
public:
    virtual ~Selection() = default;
    virtual Find& find() = 0;
    virtual void MoveRight(int unit, int count) = 0;
    // EndKey(Unit:=6, Extend:=0) and EndKey(Unit:=6): the insertion point to the end.
    virtual void EndKey(int unit, std::optional<int> extend = std::nullopt) = 0;
    virtual void InsertBreak(int type) = 0;
    virtual void TypeBackspace() = 0;
    virtual void PasteAndFormat(int type) = 0;
    virtual void Paste() = 0;
    // The selected text ("" for an insertion point).
    virtual std::string text() const = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    virtual Document& Open(const std::string& path) = 0;
    virtual Document& Add() = 0;
    virtual int count() const = 0;
};

class WordInstance {
public:
    virtual ~WordInstance() = default;
    virtual std::string defaultValue() const = 0; // "Microsoft Word"
    virtual Documents& documents() = 0;
    // The active document; throws when there is none.
    virtual Document& activeDocument() = 0;
    // The selection of the active document; throws when there is none.
    virtual Selection& selection() = 0;
    virtual void Quit() = 0;
};

// Starts instances. The real launcher (EngineLauncher) starts engine instances; tests use a
// failing or a recording one (word/testing).
class Launcher {
public:
    virtual ~Launcher() = default;
    // A new, separate instance. Throws WordError(Start, ...) when none can be started.
    virtual std::unique_ptr<WordInstance> start() = 0;
    // Gets a run's master and documents ready before the run opens them (documents that need the
    // converter are converted together, once), and tells which will not open. Without anything
    // to prepare, nothing is done.
    virtual PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents)
    {
        (void)masterPath;
        (void)documents;
        return {};
    }
    // Writes the saves of scratch documents that the engine kept in memory (see setScratch) to
    // their files, for whoever reads those files next. A save that cannot be written stays
    // pending; nothing is thrown.
    virtual void writePendingSaves() {}
    // Lets the engine read `documents` on `workers` threads of its own ahead of the run, which
    // then opens them one after the other in this order, and compress what it saves on as many
    // more. What it opens and writes is the same either way.
    virtual void readAhead(const std::vector<std::string>& documents, unsigned workers)
    {
        (void)documents;
        (void)workers;
    }
};

} // namespace word
