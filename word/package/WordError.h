#pragma once
// Every failure inside the document engine is a WordError whose message names the operation,
// the file or part, and the reason: "open: report.docx: not a word-processing package". What is
// carried over with a loss is a Warning.

#include <stdexcept>
#include <string>

namespace word {

class WordError : public std::runtime_error {
public:
    WordError(const std::string& operation, const std::string& item, const std::string& reason)
        : std::runtime_error(operation + ": " + item + ": " + reason)
        , operation_(operation)
        , item_(item)
        , reason_(reason)
    {
    }

    const std::string& operation() const { return operation_; }
    const std::string& item() const { return item_; }
    const std::string& reason() const { return reason_; }

private:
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
