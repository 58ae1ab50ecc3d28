#include "word/package/FormatSniffer.h"

namespace word {

namespace {
constexpr std::string_view kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

bool looksLikeText(std::string_view head)
{
    for (unsigned char c : head) {
        if (c < 0x09 || (c > 0x0D && c < 0x20 && c != 0x1B))
            return false;
    }
    return true;
}
} // namespace

FileFormat sniffFormat(std::string_view head)
{
    if (head.empty())
        return FileFormat::Empty;
    if (head.substr(0, 4) == std::string_view("PK\x03\x04", 4) || head.substr(0, 4) == std::string_view("PK\x05\x06", 4))
        return FileFormat::ZipArchive;
    if (head.substr(0, kOle2Signature.size()) == kOle2Signature)
        return FileFormat::LegacyWord;
    if (head.substr(0, 5) == "{\\rtf")
        return FileFormat::Rtf;
    return FileFormat::Unknown;
}

std::string unsupportedFormatReason(FileFormat format, std::string_view content)
{
    const std::string_view head = content.substr(0, 1024);
    switch (format) {
    case FileFormat::Empty:
        return "the file is empty (0 bytes); it is not a document";
    case FileFormat::ZipArchive:
        return "";
    case FileFormat::LegacyWord: {
        // The directory entry "EncryptedPackage", in UTF-16.
        static const std::string encrypted = [] {
            std::string name;
            for (char c : std::string("EncryptedPackage"))
                name += std::string(1, c) + '\0';
            return name;
        }();
        if (content.find(encrypted) != std::string_view::npos)
            return "the document is protected by a password; save it without one first";
        return "this is a legacy binary document (OLE2 compound file, .doc); save it as .docx first";
    }
    case FileFormat::Rtf:
        return "this is an RTF document; save it as .docx first";
    case FileFormat::Unknown:
        break;
    }
    if (looksLikeText(head.substr(0, 512)))
        return "not a word-processing package: the file holds plain text, not a .docx package";
    return "not a word-processing package (the file is not a ZIP archive)";
}

std::string openDocumentReason(const std::string& mimetype)
{
    if (mimetype == "application/vnd.oasis.opendocument.text")
        return "this is an OpenDocument text; save it as .docx first";
    if (mimetype.rfind("application/vnd.oasis.opendocument.", 0) == 0)
        return "this is an OpenDocument file (" + mimetype + "), not a word-processing package";
    return "";
}

} // namespace word
