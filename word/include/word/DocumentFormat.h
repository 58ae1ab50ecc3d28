#pragma once
// The formats a word processor opens, as the engine tells them apart by content, and the formats
// it can write a document in. Office Open XML packages and plain text are read natively; the
// others need a converter (see surface/DocumentConverter.h).

#include <optional>
#include <string>

namespace word {

enum class DocumentFormat {
    OfficeOpenXml,            // .docx, .docm, .dotx, .dotm: read and written natively
    StrictOpenXml,            // the Strict flavour of the same packages
    OpenDocumentText,         // .odt
    OpenDocumentTextTemplate, // .ott
    FlatOpenDocumentText,     // .fodt: one XML file
    Word2003Xml,              // the single-file XML of Word 2003
    LegacyWord,               // .doc: the binary format of Word 97 to 2003 (and 6, 95)
    LegacyWordTemplate,       // .dot
    Rtf,
    Html,
    PlainText,
    // Files that cannot be opened at all:
    PasswordProtected,
    Empty,
    NotADocument,
};

// Formats a document can be written in.
enum class SaveFormat { Docx, Doc, Dot, Rtf, Odt, Ott, Fodt, Word2003Xml, Pdf };

// What a user calls the format: "a legacy Word document (.doc)".
std::string describeFormat(DocumentFormat format);

// True for the formats that are read through a converter.
bool needsConverter(DocumentFormat format);

// The extension a file of this format usually has, without the dot ("doc"); "" when none.
std::string usualExtension(DocumentFormat format);
std::string usualExtension(SaveFormat format);

// The format a document read in `format` is written back in by Save(). Empty when it cannot be
// written back; `refusal` then says why and what to do.
std::optional<SaveFormat> writeBackFormat(DocumentFormat format, std::string* refusal = nullptr);

// The format a file name asks for by its extension (case-insensitive): .docx, .docm, .dotx and
// .dotm give Docx, .doc Doc, .pdf Pdf... Empty for any other extension.
std::optional<SaveFormat> saveFormatForPath(const std::string& path);

// What to do when a document needs the converter and there is none.
std::string converterMissingAdvice();
// Why a document of `format` cannot be read without the converter, and what to do.
std::string converterMissingReason(DocumentFormat format);

} // namespace word
