#pragma once
// Every failure inside the document engine is a WordError. It tells at which stage the engine
// failed (callers branch on that: a failure to read is the input's fault, one to save the
// output's) and its message names the operation, the file or part, and the reason:
// "open: report.docx: not a word-processing package". What is carried over with a loss is a
// Warning.

#include <stdexcept>
#include <string>

namespace word {

class WordError : public std::runtime_error {
public:
    enum class Stage {
        Start,  // starting an instance
        Open,   // reading a document or one of its parts
        Save,   // writing a document
        Paste,  // reading what is pasted
        Edit,   // an editing call with arguments the engine does not support
        Call,   // a call the instance or document cannot take now (quit, closed, no document)
        Changed, // saving in place: another program changed the file after it was read; nothing was written
    };

    // The message begins with the stage's name: "open", "save", ...
    WordError(Stage stage, const std::string& item, const std::string& reason)
        : WordError(stage, nameOf(stage), item, reason)
    {
    }

    // The message begins with `operation`, the surface call that failed ("Selection.EndKey").
    WordError(Stage stage, const std::string& operation, const std::string& item, const std::string& reason)
        : std::runtime_error(operation + ": " + item + ": " + reason)
        , stage_(stage)
        , operation_(operation)
        , item_(item)
        , reason_(reason)
    {
    }

    Stage stage() const { return stage_; }
    const std::string& operation() const { return operation_; }
    const std::string& item() const { return item_; }
    const std::string& reason() const { return reason_; }

    static const char* nameOf(Stage stage)
    {
        switch (stage) {
        case Stage::Start:
            return "start";
        case Stage::Open:
            return "open";
        case Stage::Save:
            return "save";
        case Stage::Paste:
            return "paste";
        case Stage::Edit:
            return "edit";
        case Stage::Call:
            return "call";
        case Stage::Changed:
            return "changed";
        }
        return "call";
    }

private:
    Stage stage_;
    std::string operation_;
    std::string item_;
    std::string reason_;
};

// What an operation could not carry over as it was, without failing: `text`, one sentence, about
// `document`, the document whose content it concerns (as the engine names it: its path).
struct Warning {
    std::string document;
    std::string text;
    bool operator==(const Warning&) const = default;
};

} // namespace word
