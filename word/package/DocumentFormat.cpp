#include "word/DocumentFormat.h"

#include <algorithm>
#include <cctype>

namespace word {

std::string describeFormat(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::OfficeOpenXml:
        return "a Word document (.docx)";
    case DocumentFormat::StrictOpenXml:
        return "a Word document in the Strict Open XML format (.docx)";
    case DocumentFormat::OpenDocumentText:
        return "an OpenDocument text (.odt)";
    case DocumentFormat::OpenDocumentTextTemplate:
        return "an OpenDocument text template (.ott)";
    case DocumentFormat::FlatOpenDocumentText:
        return "a flat OpenDocument text (.fodt)";
    case DocumentFormat::Word2003Xml:
        return "a Word 2003 XML document";
    case DocumentFormat::LegacyWord:
        return "a legacy Word document (.doc)";
    case DocumentFormat::LegacyWordTemplate:
        return "a legacy Word template (.dot)";
    case DocumentFormat::Rtf:
        return "an RTF document";
    case DocumentFormat::Html:
        return "a web page (HTML)";
    case DocumentFormat::PlainText:
        return "a plain text file";
    case DocumentFormat::PasswordProtected:
        return "a password-protected document";
    case DocumentFormat::Empty:
        return "an empty file";
    case DocumentFormat::NotADocument:
        break;
    }
    return "a file that is not a document";
}

bool needsConverter(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::StrictOpenXml:
    case DocumentFormat::OpenDocumentText:
    case DocumentFormat::OpenDocumentTextTemplate:
    case DocumentFormat::FlatOpenDocumentText:
    case DocumentFormat::Word2003Xml:
    case DocumentFormat::LegacyWord:
    case DocumentFormat::LegacyWordTemplate:
    case DocumentFormat::Rtf:
    case DocumentFormat::Html:
        return true;
    default:
        return false;
    }
}

std::string usualExtension(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::OfficeOpenXml:
    case DocumentFormat::StrictOpenXml:
        return "docx";
    case DocumentFormat::OpenDocumentText:
        return "odt";
    case DocumentFormat::OpenDocumentTextTemplate:
        return "ott";
    case DocumentFormat::FlatOpenDocumentText:
        return "fodt";
    case DocumentFormat::Word2003Xml:
        return "xml";
    case DocumentFormat::LegacyWord:
        return "doc";
    case DocumentFormat::LegacyWordTemplate:
        return "dot";
    case DocumentFormat::Rtf:
        return "rtf";
    case DocumentFormat::Html:
        return "html";
    case DocumentFormat::PlainText:
        return "txt";
    default:
        return "";
    }
}

std::string usualExtension(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Docx:
        return "docx";
    case SaveFormat::Doc:
        return "doc";
    case SaveFormat::Dot:
        return "dot";
    case SaveFormat::Rtf:
        return "rtf";
    case SaveFormat::Odt:
        return "odt";
    case SaveFormat::Ott:
        return "ott";
    case SaveFormat::Fodt:
        return "fodt";
    case SaveFormat::Word2003Xml:
        return "xml";
    case SaveFormat::Pdf:
        break;
    }
    return "pdf";
}

std::optional<SaveFormat> writeBackFormat(DocumentFormat format, std::string* refusal)
{
    auto refuse = [&](const std::string& why) -> std::optional<SaveFormat> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    switch (format) {
    case DocumentFormat::OfficeOpenXml:
        return SaveFormat::Docx;
    case DocumentFormat::OpenDocumentText:
        return SaveFormat::Odt;
    case DocumentFormat::OpenDocumentTextTemplate:
        return SaveFormat::Ott;
    case DocumentFormat::FlatOpenDocumentText:
        return SaveFormat::Fodt;
    case DocumentFormat::Word2003Xml:
        return SaveFormat::Word2003Xml;
    case DocumentFormat::LegacyWord:
        return SaveFormat::Doc;
    case DocumentFormat::LegacyWordTemplate:
        return SaveFormat::Dot;
    case DocumentFormat::Rtf:
        return SaveFormat::Rtf;
    case DocumentFormat::StrictOpenXml:
        // The converter reads Strict packages but writes only the usual flavour: saving would
        // change the file's format behind the user's back.
        return refuse("a master in the Strict Open XML format cannot be written back in that format; "
                      "save it as an ordinary Word document (.docx) and choose that as the master");
    case DocumentFormat::PlainText:
        return refuse("a plain text file cannot be the master: written back as text, it would lose every "
                      "inserted picture, table and format; save it as a Word document (.docx) and choose that");
    case DocumentFormat::Html:
        return refuse("a web page cannot be the master: written back as HTML, it would lose inserted pictures "
                      "and page layout; save it as a Word document (.docx) and choose that");
    default:
        return refuse("it is not a document that can be written");
    }
}

std::optional<SaveFormat> saveFormatForPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "docx" || extension == "docm" || extension == "dotx" || extension == "dotm")
        return SaveFormat::Docx;
    static const SaveFormat others[] = {SaveFormat::Doc, SaveFormat::Dot,  SaveFormat::Rtf, SaveFormat::Odt,
                                        SaveFormat::Ott, SaveFormat::Fodt, SaveFormat::Pdf};
    for (SaveFormat format : others) {
        if (extension == usualExtension(format))
            return format;
    }
    return std::nullopt;
}

std::string converterMissingAdvice()
{
    return "this needs LibreOffice, which was not found on this computer; install it "
           "(on Debian or Ubuntu: apt install libreoffice-writer-nogui) and try again";
}

std::string converterMissingReason(DocumentFormat format)
{
    return "this is " + describeFormat(format) + ", which is read through LibreOffice; " + converterMissingAdvice();
}

} // namespace word
