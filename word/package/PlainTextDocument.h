#pragma once
// A plain text file as a document: one paragraph for each line (lines end with CR LF, LF or CR),
// tabs as tab characters, a form feed as a page break, a vertical tab as a line break. The
// paragraphs carry no style of their own, so that pasted elsewhere they take the destination's
// Normal style.

#include "word/package/Package.h"
#include "word/package/TextDecoding.h"

#include <memory>
#include <string>

namespace word {

// A new package (the engine's blank document) holding the text; `displayName` names it in messages
// and warnings.
std::unique_ptr<Package> packageFromPlainText(const DecodedText& text, const std::string& displayName = "Document");

// Reads the file and makes its package; throws WordError(WordError::Stage::Open, path, reason) when it cannot be
// read or is not text.
std::unique_ptr<Package> openPlainTextFile(const std::string& path);

} // namespace word
