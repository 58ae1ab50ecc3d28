#include "word/package/PackageImpl.h"

#include "word/package/BlankDocument.h"
#include "word/package/FormatSniffer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace word {

namespace {

constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kStrictWordNamespace = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// Real documents nest a few dozen levels deep (tables in tables, text boxes); far deeper
// nesting only serves to exhaust the stack of whoever walks the tree.
constexpr int kMaxNesting = 512;

struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    bool for_each(pugi::xml_node&) override
    {
        tooDeep = depth() > kMaxNesting;
        return !tooDeep;
    }
};

} // namespace

namespace {

// The size of the regular file at `path`; throws WordError(WordError::Stage::Open, path, reason) when it is
// missing, a folder or not a regular file.
std::uint64_t regularFileSize(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw WordError(WordError::Stage::Open, path, "the file does not exist");
        throw WordError(WordError::Stage::Open, path, std::string("the file cannot be read: ") + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode))
        throw WordError(WordError::Stage::Open, path, "this is a folder, not a document");
    if (!S_ISREG(st.st_mode))
        throw WordError(WordError::Stage::Open, path, "this is not a regular file");
    return static_cast<std::uint64_t>(st.st_size);
}

std::string readStart(const std::string& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw WordError(WordError::Stage::Open, path, std::string("the file cannot be read: ") + std::strerror(errno));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        throw WordError(WordError::Stage::Open, path, "the file could not be read to its end");
    return bytes;
}

} // namespace

std::string readWholeFile(const std::string& path, std::uint64_t maxBytes)
{
    const std::uint64_t size = regularFileSize(path);
    if (size > maxBytes)
        throw WordError(WordError::Stage::Open, path, "the file is too large to be a document (" + std::to_string(size) + " bytes)");
    return readStart(path, static_cast<std::size_t>(size));
}

std::string readFileHead(const std::string& path, std::size_t maxBytes, std::uint64_t& fileSize)
{
    fileSize = regularFileSize(path);
    return readStart(path, static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, maxBytes)));
}

std::unique_ptr<ZipReader> EntryInFile::reopen() const
{
    const std::string changed = "the document changed or went away while it was being inserted, and its part "
        + entry.name + " was still to be copied from it; nothing was written";
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    if (!now || !(*now == identity))
        throw WordError(WordError::Stage::Open, path, changed);
    auto reader = std::make_unique<ZipReader>(
        std::make_shared<const std::string>(readWholeFile(path, static_cast<std::uint64_t>(identity.size))), path);
    const auto& entries = reader->entries();
    if (entry.index >= entries.size() || entries[entry.index].name != entry.name || entries[entry.index].crc != entry.crc
        || entries[entry.index].compressedSize != entry.compressedSize || entries[entry.index].method != entry.method)
        throw WordError(WordError::Stage::Open, path, changed);
    return reader;
}

void Package::Impl::findMainPart()
{
    const Relationships& packageRels = loadRelationships("/").relationships;
    for (const Relationship* r : packageRels.ofType(reltype::OfficeDocument)) {
        if (r->external)
            continue;
        std::string target;
        try {
            target = partname::resolve("/", r->target);
        } catch (const WordError&) {
            throw WordError(WordError::Stage::Open, displayName, "the main document part name \"" + r->target + "\" leaves the package");
        }
        if (find(target)) {
            mainPart = require(target).name;
            return;
        }
    }
    if (find("/xl/workbook.xml"))
        throw WordError(WordError::Stage::Open, displayName, "this is a spreadsheet, not a word-processing document");
    if (find("/ppt/presentation.xml"))
        throw WordError(WordError::Stage::Open, displayName, "this is a presentation, not a word-processing document");
    throw WordError(WordError::Stage::Open, displayName, "the package holds no main document part; it is not a word-processing document");
}

void Package::Impl::checkMainPart()
{
    const pugi::xml_node root = tree(require(mainPart)).document_element();
    const std::string uri = root.attribute("xmlns:w").value();
    if (uri == kStrictWordNamespace)
        throw WordError(WordError::Stage::Open, displayName, "the document is in the Strict format, which is not supported; save it as a Word document (.docx) first");
    if (uri != kWordNamespace) {
        for (pugi::xml_attribute a : root.attributes()) {
            if (std::strcmp(a.value(), kWordNamespace) == 0 && std::strncmp(a.name(), "xmlns:", 6) == 0)
                throw WordError(WordError::Stage::Open, displayName, std::string("the main document part writes its XML with the prefix \"")
                                                         + (a.name() + 6) + "\" instead of \"w\", which this program does not read; "
                                                         "save it again from a word processor");
        }
    }
    if (std::strcmp(root.name(), "w:document") != 0 || uri != kWordNamespace)
        throw WordError(WordError::Stage::Open, displayName, "the main document part is not a word-processing document");
    if (!root.child("w:body"))
        throw WordError(WordError::Stage::Open, displayName, "the main document part has no body");
    DepthCheck depth;
    pugi::xml_node walked = root;
    walked.traverse(depth);
    if (depth.tooDeep)
        throw WordError(WordError::Stage::Open, displayName, "the document's content is nested too deeply to be read safely");
}

std::unique_ptr<Package> Package::openFile(const std::string& path, const OpenLimits& limits)
{
    const std::optional<FileIdentity> before = FileIdentity::of(path);
    std::unique_ptr<Package> package = openBytes(readWholeFile(path, limits.maxTotalInflatedBytes), path, limits);
    // Parts may be left in the file (copyPart) only when it stayed the same while it was read.
    if (before && FileIdentity::of(path) == before) {
        package->impl_->sourcePath = path;
        package->impl_->sourceIdentity = before;
    }
    return package;
}

std::unique_ptr<Package> Package::openBytes(std::string bytes, const std::string& displayName, const OpenLimits& limits)
{
    return openBytes(std::make_shared<const std::string>(std::move(bytes)), displayName, limits);
}

std::unique_ptr<Package> Package::openBytes(std::shared_ptr<const std::string> bytes, const std::string& displayName,
                                            const OpenLimits& limits)
{
    const std::string_view head = std::string_view(*bytes).substr(0, 1024);
    const FileFormat format = sniffFormat(head);
    if (format != FileFormat::ZipArchive)
        throw WordError(WordError::Stage::Open, displayName, unsupportedFormatReason(format, *bytes));

    std::unique_ptr<Package> package(new Package());
    package->displayName_ = displayName;
    Impl& impl = *package->impl_;
    impl.displayName = displayName;
    impl.limits = limits;
    impl.source = std::move(bytes);
    impl.zip = std::make_unique<ZipReader>(impl.source, displayName);

    const auto& entries = impl.zip->entries();
    if (entries.size() > limits.maxParts)
        throw WordError(WordError::Stage::Open, displayName, "the package holds too many parts (" + std::to_string(entries.size()) + ")");
    for (const ZipEntry& entry : entries) {
        if (entry.name == "mimetype") {
            const std::string reason = openDocumentReason(impl.zip->read(entry, 1024, limits.maxCompressionRatio));
            if (!reason.empty())
                throw WordError(WordError::Stage::Open, displayName, reason);
        }
    }

    // Only the parts that every use needs are inflated here (the manifest, the package's
    // relationships and the main part); the others when first read. Headers can only make a
    // part fail early: the limits hold while inflating whatever the headers say.
    std::uint64_t declaredTotal = 0;
    const ZipEntry* contentTypesEntry = nullptr;
    for (const ZipEntry& entry : entries) {
        if (!entry.name.empty() && entry.name.back() == '/')
            continue; // folder entry
        impl.zip->checkDeclaredSize(entry, limits.maxPartInflatedBytes, limits.maxCompressionRatio);
        declaredTotal += entry.declaredSize;
        if (declaredTotal > limits.maxTotalInflatedBytes)
            throw WordError(WordError::Stage::Open, displayName, "the package inflates beyond the allowed size ("
                                                     + std::to_string(limits.maxTotalInflatedBytes)
                                                     + " bytes); it may be a decompression bomb");
        if (entry.name == kContentTypesEntry) {
            contentTypesEntry = &entry;
            continue;
        }
        const std::string name = partname::fromZipEntry(entry.name, displayName);
        const std::string k = partname::key(name);
        if (impl.parts.count(k))
            throw WordError(WordError::Stage::Open, displayName, "the part name " + name + " appears twice in the package");
        Impl::Part part;
        part.name = name;
        part.entry = entry;
        impl.parts.emplace(k, std::move(part));
        impl.order.push_back(k);
    }
    if (!contentTypesEntry) {
        if (impl.find("/META-INF/manifest.xml"))
            throw WordError(WordError::Stage::Open, displayName, "this is an OpenDocument file; save it as .docx first");
        throw WordError(WordError::Stage::Open, displayName, "not a word-processing package (the ZIP archive has no [Content_Types].xml)");
    }
    const std::string manifest = impl.inflate(*contentTypesEntry, false);
    try {
        impl.contentTypes = ContentTypes::parse(manifest);
    } catch (const WordError& e) {
        throw WordError(WordError::Stage::Open, displayName, "the part [Content_Types].xml: " + e.reason());
    }
    impl.findMainPart();
    impl.checkMainPart();
    return package;
}

void Package::setDisplayName(const std::string& name)
{
    displayName_ = name;
    impl_->displayName = name;
}

std::unique_ptr<Package> Package::createBlank()
{
    std::unique_ptr<Package> package(new Package());
    package->displayName_ = "Document";
    Impl& impl = *package->impl_;
    impl.displayName = package->displayName_;
    impl.contentTypes.ensureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    impl.contentTypes.ensureDefault("xml", "application/xml");
    for (const blank::BlankPart& blankPart : blank::parts()) {
        Impl::Part& part = impl.addPart(blankPart.name);
        part.bytes = std::make_shared<const std::string>(blankPart.xml);
        impl.setContentType(blankPart.name, blankPart.contentType);
    }
    impl.mainPart = "/word/document.xml";
    impl.contentTypesDirty = true;
    impl.modified = false;
    return package;
}

} // namespace word
