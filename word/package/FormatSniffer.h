#pragma once
// Recognises a document's format by its first bytes, not by its name, so that a package named
// "temp.doc" opens and a legacy document named ".docx" fails with a message that says what it is.

#include <string>
#include <string_view>

namespace word {

enum class FileFormat { Empty, ZipArchive, LegacyWord, Rtf, Unknown };

FileFormat sniffFormat(std::string_view head);

// The reason to give when a file of this format cannot be opened ("" for a ZIP archive, whose
// content decides). `content` is the whole file: a password-protected package is a compound
// file too, told apart by the stream it holds.
std::string unsupportedFormatReason(FileFormat format, std::string_view content);

// For a ZIP archive holding an OpenDocument "mimetype" entry: the reason to give, else "".
std::string openDocumentReason(const std::string& mimetype);

} // namespace word
