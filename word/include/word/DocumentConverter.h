#pragma once
// Converts documents that the engine does not read or write itself, through another program.
// The engine sees only this interface; the implementation that runs LibreOffice lives in its own
// layer (convert/), so that the engine has no process handling.

#include "word/DocumentFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace word {

struct ConversionInput {
    std::string path;
    DocumentFormat format = DocumentFormat::LegacyWord; // as recognised by content
};

// Exactly one of the two is set.
struct ConversionResult {
    std::string docxPath; // the converted package
    std::string failure;  // why the input could not be converted, and what to do
};

// The packages one batch produced. They stay until this object is destroyed, which removes them.
class ConvertedBatch {
public:
    virtual ~ConvertedBatch() = default;
    // One result for each input, in the inputs' order.
    virtual const std::vector<ConversionResult>& results() const = 0;
};

class DocumentConverter {
public:
    virtual ~DocumentConverter() = default;
    // Converts every input to an Office Open XML package, all in one go. One input's failure is
    // its result's, never an exception.
    virtual std::unique_ptr<ConvertedBatch> toDocx(const std::vector<ConversionInput>& inputs) = 0;
    // Converts a package (its bytes) to `format` and returns the result's bytes. Throws
    // WordError(WordError::Stage::Save, displayName, reason) when it cannot.
    virtual std::string fromDocx(const std::string& packageBytes, SaveFormat format, const std::string& displayName) = 0;
};

} // namespace word
