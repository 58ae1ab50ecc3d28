#pragma once
// The inside of a Package, shared by the files that implement it: parts as they came (or as
// they were changed), the manifest, and the relationships read so far.

#include "word/package/Package.h"

#include "word/package/FileIdentity.h"
#include "word/package/PackageXml.h"
#include "word/package/PartNames.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"
#include "word/package/ZipArchive.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace word {

inline constexpr const char* kContentTypesEntry = "[Content_Types].xml";


// The whole file; throws WordError(WordError::Stage::Open, path, reason) when it is missing, not a regular file,
// larger than `maxBytes` or unreadable.
std::string readWholeFile(const std::string& path, std::uint64_t maxBytes);
// Up to `maxBytes` from the start of the file, and its size in `fileSize`; throws as above.
std::string readFileHead(const std::string& path, std::size_t maxBytes, std::uint64_t& fileSize);

// A part's data as it lies, compressed, in the file a package was read from.
struct EntryInFile {
    std::string path;
    FileIdentity identity; // of the file when it was read
    ZipEntry entry;

    // The file read again, while it is still the one read before and the entry still lies where
    // it did. Throws WordError(WordError::Stage::Open, path, reason) otherwise.
    std::unique_ptr<ZipReader> reopen() const;
};

struct Package::Impl {
    struct Part {
        std::string name;
        std::optional<ZipEntry> entry; // where it lies in the source archive
        mutable std::shared_ptr<const std::string> bytes; // shared with copies in other packages
        mutable std::unique_ptr<pugi::xml_document> tree;
        std::shared_ptr<const EntryInFile> inFile; // instead of `entry`: left in another package's file
        bool changed = false; // written from bytes or tree instead of copied from the source
        mutable bool inflatedCounted = false; // its inflated size is in inflatedTotal
    };
    struct LoadedRelationships {
        std::string partName; // the .rels part
        Relationships relationships;
        bool dirty = false;
    };

    std::string displayName;
    std::shared_ptr<const std::string> source;
    std::unique_ptr<ZipReader> zip;
    std::string sourcePath;                    // the file `source` was read from, if any
    std::optional<FileIdentity> sourceIdentity; // that file's identity while it was read
    OpenLimits limits;
    mutable std::uint64_t inflatedTotal = 0; // bytes inflated from the source so far
    std::unordered_map<std::string, Part> parts; // by part-name key
    std::vector<std::string> order;              // keys, in package order
    ContentTypes contentTypes;
    bool contentTypesDirty = false;
    mutable std::unordered_map<std::string, LoadedRelationships> relationships; // by rels part key
    mutable std::unordered_map<std::string, unsigned long> nextNameNumber;
    std::string mainPart;
    bool modified = false;

    Part* find(const std::string& partName)
    {
        auto found = parts.find(partname::key(partName));
        return found == parts.end() ? nullptr : &found->second;
    }
    const Part* find(const std::string& partName) const
    {
        auto found = parts.find(partname::key(partName));
        return found == parts.end() ? nullptr : &found->second;
    }
    const Part& require(const std::string& partName) const
    {
        const Part* part = find(partName);
        if (!part)
            throw WordError(WordError::Stage::Open, displayName, "the part " + partName + " is missing from the package");
        return *part;
    }

    // The part's content as stored (inflated), shared rather than copied; XML and relationship
    // parts keep it once read.
    // Where a part lies in the archive it was read from, when it is untouched since: not
    // changed, not parsed here, and with its relationships as they came.
    const ZipEntry* untouchedEntry(const std::string& partName) const
    {
        const Part* part = find(partName);
        auto rels = relationships.find(partname::key(partName));
        if (!part || part->changed || part->tree || !part->entry || !zip
            || (rels != relationships.end() && rels->second.dirty))
            return nullptr;
        return &*part->entry;
    }

    std::shared_ptr<const std::string> sharedRawBytes(const Part& part) const
    {
        if (part.bytes)
            return part.bytes;
        if (!part.entry && !part.inFile)
            return std::make_shared<const std::string>();
        auto data = std::make_shared<const std::string>(part.entry ? inflate(*part.entry, part.inflatedCounted)
                                                                   : inflateInFile(*part.inFile));
        part.inflatedCounted = true;
        if (keepsInflated(part.name))
            part.bytes = data;
        return data;
    }
    std::string rawBytes(const Part& part) const { return *sharedRawBytes(part); }

    // Parts are inflated when first read. The total limit counts each part once, as it is
    // inflated: a package is refused when the parts read so far grow beyond it.
    std::string inflate(const ZipEntry& entry, bool alreadyCounted) const
    {
        const std::uint64_t left = limits.maxTotalInflatedBytes - std::min(inflatedTotal, limits.maxTotalInflatedBytes);
        std::string data = zip->read(entry, alreadyCounted ? limits.maxPartInflatedBytes : std::min(limits.maxPartInflatedBytes, left),
                                     limits.maxCompressionRatio);
        if (!alreadyCounted)
            inflatedTotal += data.size();
        return data;
    }

    std::string inflateInFile(const EntryInFile& in) const
    {
        return in.reopen()->read(in.entry, limits.maxPartInflatedBytes, limits.maxCompressionRatio);
    }

    // The XML that the engine reads stays inflated once read; media stay compressed in the
    // source and are inflated again when somebody asks for them.
    static bool keepsInflated(const std::string& partName)
    {
        const std::string extension = partname::extensionOf(partName);
        return extension == "xml" || extension == "rels";
    }

    pugi::xml_document& tree(const Part& part) const
    {
        if (!part.tree) {
            // The tree replaces the text: no copy of it is kept.
            std::shared_ptr<const std::string> text = sharedRawBytes(part);
            auto doc = std::make_unique<pugi::xml_document>();
            const std::string problem = parseWellFormed(*doc, text->data(), text->size(), kXmlParseOptions);
            part.bytes.reset();
            if (!problem.empty()) {
                part.bytes = std::move(text);
                throw WordError(WordError::Stage::Open, displayName, "the part " + part.name + " is not well-formed XML (" + problem + ")");
            }
            part.tree = std::move(doc);
        }
        return *part.tree;
    }

    LoadedRelationships& loadRelationships(const std::string& sourcePartName) const
    {
        const std::string relsName = partname::relationshipsPart(sourcePartName);
        const std::string k = partname::key(relsName);
        auto found = relationships.find(k);
        if (found != relationships.end())
            return found->second;
        LoadedRelationships loaded;
        loaded.partName = relsName;
        if (const Part* part = find(relsName)) {
            const std::string text = part->tree ? serialise(*part->tree) : rawBytes(*part);
            try {
                loaded.relationships = Relationships::parse(text, relsName);
            } catch (const WordError& e) {
                throw WordError(WordError::Stage::Open, displayName, "the part " + relsName + ": " + e.reason());
            }
        }
        return relationships.emplace(k, std::move(loaded)).first->second;
    }

    void setContentType(const std::string& partName, const std::string& contentType)
    {
        if (contentType.empty() || contentTypes.of(partName) == contentType)
            return;
        contentTypesDirty = true;
        const std::string extension = partname::extensionOf(partName);
        auto byExtension = contentTypes.defaults().find(extension);
        const bool xml = contentType.find("xml") != std::string::npos;
        if (byExtension == contentTypes.defaults().end() && !extension.empty() && !xml) {
            // Media and the like: one default per extension keeps the manifest short.
            contentTypes.ensureDefault(extension, contentType);
            contentTypes.removeOverride(partName);
        } else if (byExtension != contentTypes.defaults().end() && byExtension->second == contentType) {
            contentTypes.removeOverride(partName);
        } else {
            contentTypes.setOverride(partName, contentType);
        }
    }

    Part& addPart(const std::string& partName)
    {
        const std::string k = partname::key(partName);
        auto [it, inserted] = parts.try_emplace(k);
        if (inserted)
            order.push_back(k);
        Part& part = it->second;
        part.name = partName;
        part.entry.reset();
        part.inFile.reset();
        part.bytes.reset();
        part.tree.reset();
        part.changed = true;
        modified = true;
        relationships.erase(partname::key(partName)); // a rewritten .rels part is read afresh
        return part;
    }

    void findMainPart();
    void checkMainPart();
};

} // namespace word
