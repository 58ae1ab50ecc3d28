/*
 * Recognises a file's format from its bytes alone. recognizeFile and recognizeContent both hand
 * recognize a head of the file, its size, a reader of byte ranges and a reader of the whole
 * content. recognize then tries, in order, ZIP archives, compound files, RTF, known non-document
 * signatures and text, and the first match decides. ZIP archives are judged through ZipPeek from
 * their entries (mimetype, package relationships, manifest), compound files from their directory
 * and the Word stream's first bytes, and text from its prolog and root element. sniffFormat,
 * unsupportedFormatReason and openDocumentReason are a separate, coarser check over first bytes
 * and whole content.
 */
#include "word/package/FormatSniffer.h"

#include "word/package/CompoundFile.h"
#include "word/package/PackageImpl.h"
#include "word/package/TextDecoding.h"
#include "word/WordError.h"
#include "word/package/ZipPeek.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace word {

namespace {

// Enough of a file's start for every signature, a text's encoding and an XML file's root.
constexpr std::size_t kHeadSize = 64 * 1024;
// Enough to tell a ZIP archive, and to hold a small package's first entries.
constexpr std::size_t kShortHeadSize = 4096;
// A compound file is read whole to walk its directory; larger ones are no documents of ours.
constexpr std::uint64_t kMaxCompoundFileSize = 1ull << 30;
// The eight bytes every compound file starts with; kOle2Signature further down holds the same
// bytes.
constexpr std::string_view kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The main part's relationship type in transitional packages; the strict one on the next line
// makes the package StrictOpenXml.
constexpr const char* kOfficeDocumentType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStrictOfficeDocumentType = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

Recognition is(DocumentFormat format)
{
    return Recognition{format, {}};
}

// Every refusal has the format NotADocument and a reason written for the user.
Recognition notADocument(const std::string& reason)
{
    return Recognition{DocumentFormat::NotADocument, reason};
}

// Each char passes through unsigned char because std::tolower on a negative char value is
// undefined.
std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// ---- ZIP archives: packages of both kinds, and everything else zipped --------------------

Recognition openDocumentByMediaType(const std::string& mediaType)
{
    // Only the text and text-template media types can be opened. Any other type under the
    // OpenDocument prefix is refused with a reason naming its kind.
    if (mediaType == "application/vnd.oasis.opendocument.text")
        return is(DocumentFormat::OpenDocumentText);
    if (mediaType == "application/vnd.oasis.opendocument.text-template")
        return is(DocumentFormat::OpenDocumentTextTemplate);
    static const std::pair<const char*, const char*> kinds[] = {
        {"spreadsheet", "an OpenDocument spreadsheet"}, {"presentation", "an OpenDocument presentation"},
        {"graphics", "an OpenDocument drawing"},        {"formula", "an OpenDocument formula"},
        {"text-master", "an OpenDocument master document"},
    };
    for (const auto& [kind, description] : kinds) {
        // rfind(..., 0) == 0 is a prefix test. The exact text type was handled above, so a type
        // such as "...opendocument.text-web" matches no entry here and gets the generic refusal
        // below.
        if (mediaType.rfind(std::string("application/vnd.oasis.opendocument.") + kind, 0) == 0)
            return notADocument(std::string("this is ") + description + ", not a text document; "
                                "choose the text documents themselves");
    }
    return notADocument("this is an OpenDocument file of a kind that is not text (" + mediaType + ")");
}

// The content type that [Content_Types].xml gives the part `partName` ("" when none).
std::string contentTypeOf(const ZipPeek& zip, const std::string& partName)
{
    // The manifest is read with a cap of 4 << 20 bytes. A manifest that is absent or does not
    // parse gives "", so the caller falls back on the folder test alone.
    const std::optional<std::string> types = zip.read("[Content_Types].xml", 4 << 20);
    pugi::xml_document doc;
    if (!types || !doc.load_buffer(types->data(), types->size()))
        return "";
    // Overrides win over Defaults, and part names compare without case: an Override for
    // "/WORD/Doc.xml" matches "/word/doc.xml".
    const std::string wanted = lowered(partName);
    for (pugi::xml_node override : doc.document_element().children("Override")) {
        if (lowered(override.attribute("PartName").value()) == wanted)
            return override.attribute("ContentType").value();
    }
    // A Default is chosen by the part name's last extension, such as "xml" for "/custom/main.xml".
    // A name without a dot matches no Default.
    const auto dot = wanted.rfind('.');
    for (pugi::xml_node fallback : doc.document_element().children("Default")) {
        if (dot != std::string::npos && lowered(fallback.attribute("Extension").value()) == wanted.substr(dot + 1))
            return fallback.attribute("ContentType").value();
    }
    return "";
}

Recognition recognizeZip(const ZipPeek& zip)
{
    // When the peek reports the archive as large, no entry is examined. It passes as a package and
    // the package reader judges it.
    if (zip.large())
        return is(DocumentFormat::OfficeOpenXml); // the package reader decides
    if (!zip.valid())
        return notADocument("the file starts like a ZIP archive (a .docx package) but is damaged; "
                            "use an undamaged copy, or open it in a word processor and save it again");
    // A mimetype entry (read up to 256 bytes) marks an OpenDocument package and decides on its
    // own, before any Office relationship is looked at.
    if (const std::optional<std::string> mimetype = zip.read("mimetype", 256))
        return openDocumentByMediaType(*mimetype);

    pugi::xml_document rels;
    const std::optional<std::string> relsBytes = zip.read("_rels/.rels", 1 << 20);
    if (relsBytes && rels.load_buffer(relsBytes->data(), relsBytes->size())) {
        // Only the first officeDocument relationship is judged: the loop returns on it, so later
        // ones are never seen.
        for (pugi::xml_node r : rels.document_element().children("Relationship")) {
            const std::string type = r.attribute("Type").value();
            const bool strict = type == kStrictOfficeDocumentType;
            if (!strict && type != kOfficeDocumentType)
                continue;
            std::string target = r.attribute("Target").value();
            // Targets are made absolute, so the folder test and the Override lookup both see
            // "/word/document.xml" for the target "word/document.xml".
            if (!target.empty() && target[0] != '/')
                target = "/" + target;
            // The main part's folder tells the kind of package; its content type when the
            // folder is not the usual one.
            const std::string where = lowered(target);
            // A main part under /word/ needs no lookup. Elsewhere its content type decides, and
            // the /xl/ and /ppt/ folders are refused even without one. A part in an unusual folder
            // with an unrecognised content type is accepted as a word-processing package.
            const std::string contentType = startsWith(where, "/word/") ? "" : contentTypeOf(zip, target);
            if (contentType.find("spreadsheetml") != std::string::npos || startsWith(where, "/xl/"))
                return notADocument("this is a spreadsheet (.xlsx), not a word-processing document");
            if (contentType.find("presentationml") != std::string::npos || startsWith(where, "/ppt/"))
                return notADocument("this is a presentation (.pptx), not a word-processing document");
            return is(strict ? DocumentFormat::StrictOpenXml : DocumentFormat::OfficeOpenXml);
        }
    }
    // An OpenDocument package without its mimetype entry still names its kind in its manifest.
    if (const std::optional<std::string> manifest = zip.read("META-INF/manifest.xml", 1 << 20)) {
        pugi::xml_document doc;
        if (doc.load_buffer(manifest->data(), manifest->size())) {
            for (pugi::xml_node entry : doc.document_element().children()) {
                // The manifest entry whose full path is "/" describes the package itself and
                // carries its media type.
                if (std::string(entry.attribute("manifest:full-path").value()) == "/")
                    return openDocumentByMediaType(entry.attribute("manifest:media-type").value());
            }
        }
    }
    // Left to the package reader, whose message says what is missing.
    if (zip.read("[Content_Types].xml", 1))
        return is(DocumentFormat::OfficeOpenXml);
    // Reached when none of mimetype, an officeDocument relationship, a manifest or
    // [Content_Types].xml gave an answer.
    return notADocument("this is a ZIP archive that holds no document; unpack it and choose the documents in it");
}

// ---- compound files: legacy Office documents and password-protected packages -------------

Recognition recognizeCompoundFile(std::string_view content)
{
    // The whole file is parsed here. The caller has already refused files larger than
    // kMaxCompoundFileSize.
    const std::optional<CompoundFile> file = CompoundFile::parse(content);
    if (!file)
        return notADocument("the file is a damaged legacy Office document (its directory cannot be read); "
                            "use an undamaged copy, or open it in a word processor and save it again");
    const std::string protectedReason = "the document is protected by a password; open it in a word processor, "
                                        "save it without the password and try again";
    // An EncryptedPackage stream is tested before the Word stream, so a protected package is never
    // taken for a legacy document.
    if (file->hasStream("EncryptedPackage"))
        return Recognition{DocumentFormat::PasswordProtected, protectedReason};
    if (file->hasStream("WordDocument")) {
        // The file information block at the stream's start: its flags at offset 10 mark a
        // template (bit 0) and an encrypted document (bit 8).
        const std::string fib = file->readStream("WordDocument", 12);
        // A Word stream too short to hold the flags is passed on as LegacyWord instead of being
        // refused.
        if (fib.size() < 12)
            return is(DocumentFormat::LegacyWord); // the converter judges it
        // The flags are little-endian. For example, fib[10]=0x01 and fib[11]=0x01 give 0x0101,
        // which has both the encrypted and the template bit set. The encryption test comes first,
        // so that file is refused as PasswordProtected.
        const unsigned flags = static_cast<unsigned char>(fib[10]) | static_cast<unsigned char>(fib[11]) << 8;
        if (flags & 0x0100)
            return Recognition{DocumentFormat::PasswordProtected, protectedReason};
        return is(flags & 0x0001 ? DocumentFormat::LegacyWordTemplate : DocumentFormat::LegacyWord);
    }
    // Both stream names are tested, so a spreadsheet is recognised by either one.
    if (file->hasStream("Workbook") || file->hasStream("Book"))
        return notADocument("this is a legacy spreadsheet (.xls), not a word-processing document");
    if (file->hasStream("PowerPoint Document"))
        return notADocument("this is a legacy presentation (.ppt), not a word-processing document");
    return notADocument("this is a compound file (the container of legacy Office files) that holds no Word document");
}

// ---- text of any kind: web pages, XML documents, plain text ---------------------------------

// The head as 8-bit characters: a UTF-16 head (after its mark) keeps the low byte of each unit,
// which is enough to read markup.
std::string markupView(std::string_view head)
{
    std::string out;
    // For FF FE the low byte comes first and copying starts at index 2; for FE FF it comes second
    // and copying starts at index 3. So "<" stored as FF FE 3C 00 gives "<". Characters wider than
    // one byte lose their high byte.
    if (startsWith(head, "\xFF\xFE") || startsWith(head, "\xFE\xFF")) {
        const std::size_t low = startsWith(head, "\xFF\xFE") ? 0 : 1;
        for (std::size_t i = 2 + low; i < head.size(); i += 2)
            out += head[i];
        return out;
    }
    // A UTF-8 mark is dropped; any other head is used as it is.
    return std::string(startsWith(head, "\xEF\xBB\xBF") ? head.substr(3) : head);
}

std::string_view skipSpace(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all white space gives an empty view.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// What an XML file's prolog and root element tell; nothing when it is no such document.
std::optional<Recognition> recognizeXml(std::string_view text)
{
    // Set by an mso-application instruction that names Word.Document. It later turns a package
    // root into the Flat OPC refusal and an unrecognised root into Word2003Xml.
    bool wordProgId = false;
    // Skips the processing instructions, comments and declarations before the root. An
    // unterminated one means the head ends inside the prolog, and then nothing is recognised.
    for (;;) {
        text = skipSpace(text);
        if (startsWith(text, "<?")) {
            const auto end = text.find("?>");
            if (end == std::string_view::npos)
                return std::nullopt;
            const std::string instruction = lowered(text.substr(0, end));
            if (startsWith(instruction, "<?mso-application") && instruction.find("word.document") != std::string::npos)
                wordProgId = true;
            text = text.substr(end + 2);
        } else if (startsWith(text, "<!--")) {
            const auto end = text.find("-->");
            if (end == std::string_view::npos)
                return std::nullopt;
            text = text.substr(end + 3);
        } else if (startsWith(lowered(text.substr(0, 14)), "<!doctype html")) {
            return is(DocumentFormat::Html);
        } else if (startsWith(text, "<!")) {
            const auto end = text.find('>');
            if (end == std::string_view::npos)
                return std::nullopt;
            text = text.substr(end + 1);
        } else {
            break;
        }
    }
    if (!startsWith(text, "<"))
        return std::nullopt;
    // The root's name ends at white space, a slash or '>'. Its prefix is dropped, so
    // "w:wordDocument" gives the local name "worddocument".
    const auto nameEnd = text.find_first_of(" \t\r\n/>", 1);
    const std::string name(text.substr(1, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - 1));
    const std::string local = lowered(name.substr(name.find(':') == std::string::npos ? 0 : name.find(':') + 1));
    // With no '>' in the head, substr(0, npos) takes the rest of the text as the tag.
    const auto tagEnd = text.find('>');
    const std::string_view tag = text.substr(0, tagEnd);
    if (local == "html")
        return is(DocumentFormat::Html);
    if (local == "worddocument")
        return is(DocumentFormat::Word2003Xml);
    if (local == "package" && wordProgId)
        return notADocument("this is a Word XML package in one file (Flat OPC), which this program does not read; "
                            "save it as a Word document (.docx) and choose that");
    if (local == "document") {
        // The flat OpenDocument formats name their kind in the root's office:mimetype.
        const auto at = tag.find("mimetype=");
        if (at != std::string_view::npos && at + 10 < tag.size()) {
            const char quote = tag[at + 9];
            const auto close = tag.find(quote, at + 10);
            if (close != std::string_view::npos) {
                const std::string mediaType(tag.substr(at + 10, close - at - 10));
                if (mediaType == "application/vnd.oasis.opendocument.text")
                    return is(DocumentFormat::FlatOpenDocumentText);
                return openDocumentByMediaType(mediaType);
            }
        }
    }
    // A Word prog id with any other root still counts as Word 2003 XML.
    if (wordProgId)
        return is(DocumentFormat::Word2003Xml);
    return std::nullopt;
}

// Files whose first bytes say what they are, none of them a document.
std::optional<Recognition> recognizeSignature(std::string_view head)
{
    // Pictures are tested first, through the same table that pictureKind exposes.
    if (const std::optional<PictureKind> picture = pictureKind(head))
        return notADocument(std::string("this is ") + picture->what + ", not a document");
    static const std::pair<std::string_view, const char*> signatures[] = {
        {"%PDF-", "a PDF file"},
        {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
        {"Rar!", "a RAR archive"},
        {"\x1F\x8B", "a gzip archive"},
        {"\x7F" "ELF", "a program"},
    };
    for (const auto& [signature, what] : signatures) {
        if (startsWith(head, signature))
            return notADocument(std::string("this is ") + what + ", not a document");
    }
    return std::nullopt;
}

// The order of the checks matters. Text is tested last, so a file with a known signature is never
// taken for plain text.
Recognition recognize(std::string_view head, std::uint64_t size, const std::function<std::string()>& whole,
                      const ZipPeek::ReadAt& readAt)
{
    // A zero size decides before the head is looked at.
    if (size == 0)
        return Recognition{DocumentFormat::Empty, "the file is empty (0 bytes); it is not a document"};
    // Either ZIP signature sends the file to ZipPeek, which reads the directory and entries
    // through readAt.
    if (startsWith(head, std::string_view("PK\x03\x04", 4)) || startsWith(head, std::string_view("PK\x05\x06", 4))) {
        return recognizeZip(ZipPeek(readAt, size));
    }
    if (startsWith(head, kCompoundFileSignature)) {
        // The size is checked before whole() is called, so a compound file over 1 GiB is refused
        // without being read.
        if (size > kMaxCompoundFileSize)
            return notADocument("the file is too large to be a document (" + std::to_string(size) + " bytes)");
        return recognizeCompoundFile(whole());
    }
    if (startsWith(head, "{\\rtf"))
        return is(DocumentFormat::Rtf);
    if (std::optional<Recognition> known = recognizeSignature(head))
        return *known;

    // The text test is told whether the head holds the whole file. A 3000-byte file read with a
    // 4096-byte head, for example, is whole.
    const bool wholeFile = size <= head.size();
    if (looksLikeText(head, wholeFile)) {
        const std::string markup = markupView(head);
        const std::string_view start = skipSpace(markup);
        // Only the first 14 characters are lowered, just enough for "<!doctype html".
        const std::string opening = lowered(start.substr(0, 14));
        if (startsWith(opening, "<!doctype html") || startsWith(opening, "<html"))
            return is(DocumentFormat::Html);
        // Markup that recognizeXml cannot place still ends up as PlainText.
        if (startsWith(start, "<"))
            if (std::optional<Recognition> xml = recognizeXml(start))
                return *xml;
        return is(DocumentFormat::PlainText);
    }
    return notADocument("the file holds binary data of an unknown kind; it is not a document");
}

} // namespace

Recognition recognizeFile(const std::string& path)
{
    // A package needs only its first bytes here, and then its directory: read a little first,
    // the whole head only for what is recognised by its start.
    std::uint64_t size = 0;
    // A 4096-byte head is read first. Only a file larger than that which does not start with a ZIP
    // local header gets the 64 KiB head. A ZIP file keeps the short head and gets any further
    // bytes through readAt.
    std::string head = readFileHead(path, kShortHeadSize, size);
    if (size > head.size() && !startsWith(head, std::string_view("PK\x03\x04", 4)))
        head = readFileHead(path, kHeadSize, size);
    std::ifstream file;
    // Ranges inside the head are served from memory. Others open the file on first need, so a file
    // recognised from its head alone is never opened here.
    const ZipPeek::ReadAt readAt = [&](std::uint64_t offset, std::size_t count) -> std::string {
        if (offset + count <= head.size())
            return head.substr(static_cast<std::size_t>(offset), count);
        if (!file.is_open())
            file.open(path, std::ios::binary);
        std::string bytes(count, '\0');
        // The error state is cleared before each seek, because an earlier short read leaves eof
        // set, and that would make this seek and read fail.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(bytes.data(), static_cast<std::streamsize>(count));
        // A read that runs past the end returns only the bytes actually read, which may be none.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
        return bytes;
    };
    // The lambdas capture head and file by reference. They are used only inside recognize, while
    // those locals still exist.
    return recognize(head, size, [&] { return readWholeFile(path, kMaxCompoundFileSize); }, readAt);
}

std::optional<PictureKind> pictureKind(std::string_view head)
{
    static const struct {
        std::string_view signature;
        PictureKind kind;
    } pictures[] = {
        {"\x89PNG\r\n\x1A\n", {"a PNG image", true}},
        {"\xFF\xD8\xFF", {"a JPEG image", true}},
        {"GIF87a", {"a GIF image", true}},
        {"GIF89a", {"a GIF image", true}},
        {std::string_view("II*\0", 4), {"a TIFF image", false}},
        {std::string_view("MM\0*", 4), {"a TIFF image", false}},
    };
    // The first matching signature wins. TIFF is marked as not compressed and the other formats as
    // compressed.
    for (const auto& picture : pictures) {
        if (startsWith(head, picture.signature))
            return picture.kind;
    }
    // WebP needs at least 12 bytes: "RIFF" at offset 0 and "WEBP" at offset 8.
    if (startsWith(head, "RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP")
        return PictureKind{"a WebP image", true};
    return std::nullopt;
}

Recognition recognizeContent(std::string_view content)
{
    // A read past the end gives "", and substr trims a count that runs past the end. The head
    // handed on is the first 64 KiB.
    const ZipPeek::ReadAt readAt = [&](std::uint64_t offset, std::size_t count) {
        return offset >= content.size() ? std::string() : std::string(content.substr(static_cast<std::size_t>(offset), count));
    };
    return recognize(content.substr(0, kHeadSize), content.size(), [&] { return std::string(content); }, readAt);
}

namespace {
constexpr std::string_view kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

bool looksLikeAscii(std::string_view head)
{
    for (unsigned char c : head) {
        // Accepts tab through carriage return, 0x1B and every byte from 0x20 upwards, including
        // those above 0x7F. An empty head counts as ASCII.
        if (c < 0x09 || (c > 0x0D && c < 0x20 && c != 0x1B))
            return false;
    }
    return true;
}
} // namespace

FileFormat sniffFormat(std::string_view head)
{
    // Only fixed prefixes are tested. Any compound file is reported as LegacyWord here, and a head
    // shorter than a signature compares unequal.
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
    // The ASCII test for Unknown uses at most the first 512 bytes, while the encrypted test below
    // searches the whole content.
    const std::string_view head = content.substr(0, 1024);
    switch (format) {
    case FileFormat::Empty:
        return "the file is empty (0 bytes); it is not a document";
    case FileFormat::ZipArchive:
        // The empty reason tells the caller that the archive's content must decide.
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
    if (looksLikeAscii(head.substr(0, 512)))
        return "not a word-processing package: the file holds plain text, not a .docx package";
    return "not a word-processing package (the file is not a ZIP archive)";
}

std::string openDocumentReason(const std::string& mimetype)
{
    // Only the exact OpenDocument text type gets the save-as advice. Other OpenDocument types are
    // named in the reason, and any type outside the prefix, an empty one included, gives "".
    if (mimetype == "application/vnd.oasis.opendocument.text")
        return "this is an OpenDocument text; save it as .docx first";
    if (mimetype.rfind("application/vnd.oasis.opendocument.", 0) == 0)
        return "this is an OpenDocument file (" + mimetype + "), not a word-processing package";
    return "";
}

} // namespace word
