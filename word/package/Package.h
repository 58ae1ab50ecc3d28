#pragma once
// A word-processing package (.docx, .docm, .dotx): parts plus a manifest. A part that nobody
// touches is kept as it came, byte for byte; a part whose XML is asked for is parsed once and
// written back from its tree. Part names are absolute ("/word/document.xml").

#include "word/package/AtomicFile.h"
#include "word/package/ContentTypes.h"
#include "word/package/Relationships.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace word {

class ByteOutput;
class ReleaseThread;

// How parts are parsed: with the XML declaration, and keeping text that is only white space (a
// run holding one space is a word's gap).
inline constexpr unsigned kXmlParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

struct OpenLimits {
    std::uint64_t maxTotalInflatedBytes = 2ull << 30;  // whole package, inflated
    std::uint64_t maxPartInflatedBytes = 1ull << 30;   // one part, inflated
    std::uint64_t maxCompressionRatio = 1000;          // inflated / compressed, for large parts
    std::uint32_t maxParts = 100000;
};

struct SaveOptions {
    // zlib level: 6 is the usual default; 0 stores parts uncompressed (scratch documents).
    int compressionLevel = 6;
    // Whether the saved file is forced to disk before the save returns.
    Durability durability = Durability::Synced;
    // How bytes reach the file; empty means ::write. Tests pass one that fails part way.
    WriteFunction write;
    // Saving over the file a document was read from: its identity then, so that a file another
    // program saved in the meantime is kept (see writeFileAtomically).
    std::optional<FileIdentity> unchangedSince;
    // Threads that deflate large parts; the bytes written are the same for any number.
    unsigned threads = 1;
};

namespace reltype {
inline constexpr const char* OfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* Styles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* Numbering = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr const char* FontTable = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
inline constexpr const char* Theme = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr const char* Settings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr const char* Footnotes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes";
inline constexpr const char* Endnotes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes";
inline constexpr const char* Comments = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char* Header = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr const char* Footer = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
inline constexpr const char* Image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* Hyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
} // namespace reltype

class Package {
public:
    // Reads a package from a file. `displayName` names the file in error messages. Throws
    // WordError(Open, displayName, reason) for: missing file, folder, empty file, not a ZIP,
    // damaged ZIP, no main document part, parts inflating beyond the limits, part names that
    // leave the package.
    static std::unique_ptr<Package> openFile(const std::string& path, const OpenLimits& limits = {});
    static std::unique_ptr<Package> openBytes(std::string bytes, const std::string& displayName,
                                              const OpenLimits& limits = {});
    // The same for bytes shared with others (a fragment on the clipboard), without a copy.
    static std::unique_ptr<Package> openBytes(std::shared_ptr<const std::string> bytes,
                                              const std::string& displayName, const OpenLimits& limits = {});
    // A new, valid, empty document (one empty paragraph, A4 portrait page). `displayName` names it
    // in error messages and warnings.
    static std::unique_ptr<Package> createBlank(const std::string& displayName = "Document");

    ~Package();

    const std::string& displayName() const { return displayName_; }

    // Part access.
    bool hasPart(const std::string& partName) const;
    std::vector<std::string> partNames() const;
    // The part's bytes as stored (inflated). For a parsed part, its current serialisation.
    std::string bytes(const std::string& partName) const;
    // The same, shared instead of copied: large media pass from package to package this way.
    std::shared_ptr<const std::string> sharedBytes(const std::string& partName) const;
    // A part as it lies, still compressed, in the archive the package was read from: equal stored
    // forms mean equal content, which tells parts apart without inflating them.
    struct StoredForm {
        std::int32_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t size = 0; // inflated, as the directory gives it
        std::string compressed;
        bool operator==(const StoredForm&) const = default;
    };
    // The stored form of a part untouched since it was read; nothing for a part changed, added
    // or parsed here. Throws WordError(Open, ...) when the archive is damaged there.
    std::optional<StoredForm> storedForm(const std::string& partName) const;
    // Whether the part is untouched since it was read and lies stored as `form` says, compared
    // where it lies. Throws as storedForm.
    bool isStoredAs(const std::string& partName, const StoredForm& form) const;
    // The part's XML tree, parsed on first use (throws WordError(Open, displayName(), reason
    // naming the part) when malformed). Asking for the tree marks the part as changed: it is
    // serialised on save.
    pugi::xml_document& xml(const std::string& partName);
    // The same tree for reading: the part stays unchanged until xml() is asked for.
    const pugi::xml_document& readXml(const std::string& partName) const;
    // Adds or replaces a part with raw bytes, or with an empty XML tree to fill.
    void setBytes(const std::string& partName, std::string bytes, const std::string& contentType);
    void setBytes(const std::string& partName, std::shared_ptr<const std::string> bytes, const std::string& contentType);
    // Adds or replaces `partName` with the content of `source`'s part `sourcePart`. With
    // `leaveInFile`, a part that lies untouched in the file `source` was read from stays there:
    // it is read from that file when needed (a save, typically), which fails, writing nothing,
    // if the file changed meanwhile. Large pictures then never sit in memory.
    void copyPart(const std::string& partName, const Package& source, const std::string& sourcePart,
                  const std::string& contentType, bool leaveInFile);
    pugi::xml_document& addXmlPart(const std::string& partName, const std::string& contentType);

    // The relationships of a part ("" or "/" for the package's own _rels/.rels). Created empty
    // when the part has none yet; saved when non-empty.
    Relationships& relationships(const std::string& sourcePartName);
    // The same for reading: nothing is marked changed.
    const Relationships& readRelationships(const std::string& sourcePartName) const;
    bool hasRelationships(const std::string& sourcePartName) const;
    ContentTypes& contentTypes();
    const ContentTypes& contentTypes() const;

    // True once anything was changed, added or removed since the package was read.
    bool modified() const;
    // The bytes the package was read from while it is unmodified; null otherwise (or when the
    // package was created here).
    std::shared_ptr<const std::string> sourceBytes() const;

    // The main document part, found through the package relationships.
    std::string mainDocumentPart() const;
    // The existing part that a relationship of this type of `sourcePartName` names, or "" when none.
    std::string relatedPart(const std::string& sourcePartName, const std::string& relationshipType) const;

    // A part name not yet used, derived from `wanted` ("/word/media/image1.png" gives
    // "/word/media/image2.png" when the first is taken).
    std::string uniquePartName(const std::string& wanted) const;

    // Writes the package atomically: into a temporary file beside `path`, flushed, then renamed
    // over it, keeping an existing file's permissions. Throws WordError(Save, path, reason);
    // the file at `path` is then unchanged.
    void saveFile(const std::string& path, const SaveOptions& options = {}) const;
    std::string saveBytes(const SaveOptions& options = {}) const;

    // Resolves a relationship target of `sourcePartName` to an absolute part name. Throws
    // WordError(Open, target, "part name leaves the package") for targets above the root.
    static std::string resolveTarget(const std::string& sourcePartName, const std::string& target);
    // The target to write in `sourcePartName`'s relationships for the absolute `partName`.
    static std::string relativeTarget(const std::string& sourcePartName, const std::string& partName);
    // "/word/_rels/document.xml.rels" for "/word/document.xml".
    static std::string relationshipsPartName(const std::string& sourcePartName);

    // When this package is destroyed, its parts are freed by `thread` if that thread still runs,
    // instead of by the thread that destroys it.
    void releaseOn(std::weak_ptr<ReleaseThread> thread) { releaseThread_ = std::move(thread); }

private:
    Package();
    // Writes every part into a new archive on `out`.
    void writeArchive(const SaveOptions& options, ByteOutput& out) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string displayName_;
    std::weak_ptr<ReleaseThread> releaseThread_;
};

} // namespace word
