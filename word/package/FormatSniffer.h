#pragma once
// Recognises a document's format by its content, not by its name, so that a package named
// "temp.doc" opens as a package, a legacy document named ".docx" goes to the converter, and a
// file that is no document fails with a message that says what it is.

#include "word/DocumentFormat.h"

#include <optional>
#include <string>
#include <string_view>

namespace word {

struct Recognition {
    DocumentFormat format = DocumentFormat::NotADocument;
    // For the formats that cannot be opened (PasswordProtected, Empty, NotADocument): what the
    // file is, and what to do, said for the user.
    std::string reason;
};

// The format of the file at `path`. Reads its first bytes, the directory of a ZIP archive and
// of a compound file. Throws WordError(WordError::Stage::Open, path, reason) when the file cannot be read
// (missing, a folder, unreadable).
Recognition recognizeFile(const std::string& path);
// The same for a file's whole content in memory.
Recognition recognizeContent(std::string_view content);

// What a picture's first bytes say it is ("a PNG image"), and whether its format is compressed
// already (deflating it again gains nothing); nothing for a file that is no picture we know.
struct PictureKind {
    const char* what;
    bool compressed;
};
std::optional<PictureKind> pictureKind(std::string_view head);

// The package layer's quick look at the first bytes, which only tells a ZIP archive (a package,
// whose content decides) from the rest.
enum class FileFormat { Empty, ZipArchive, LegacyWord, Rtf, Unknown };

FileFormat sniffFormat(std::string_view head);

// The reason to give when a file of this format cannot be opened as a package ("" for a ZIP
// archive, whose content decides). `content` is the whole file.
std::string unsupportedFormatReason(FileFormat format, std::string_view content);

// For a ZIP archive holding an OpenDocument "mimetype" entry: the reason to give, else "".
std::string openDocumentReason(const std::string& mimetype);

} // namespace word
