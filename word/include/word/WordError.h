#pragma once
// Every failure inside the document engine is a WordError whose message names the operation,
// the file or part, and the reason: "open: report.docx: not a word-processing package".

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

} // namespace word
