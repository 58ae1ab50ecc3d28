#pragma once
// The inside of a Package, shared by the files that implement it: parts as they came (or as
// they were changed), the manifest, and the relationships read so far.

#include "Package.h"

#include "PartNames.h"
#include "WordError.h"
#include "ZipArchive.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace word {

inline constexpr const char* kContentTypesEntry = "[Content_Types].xml";
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// The tree as UTF-8 text, without added white space.
std::string serialise(const pugi::xml_document& doc);

struct Package::Impl {
    struct Part {
        std::string name;
        std::optional<ZipEntry> entry; // where it lies in the source archive
        mutable std::optional<std::string> bytes;
        mutable std::unique_ptr<pugi::xml_document> tree;
        bool changed = false; // written from bytes or tree instead of copied from the source
    };
    struct LoadedRelationships {
        std::string partName; // the .rels part
        Relationships relationships;
        bool dirty = false;
    };

    std::string displayName;
    std::shared_ptr<const std::string> source;
    std::unique_ptr<ZipReader> zip;
    OpenLimits limits;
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
            throw WordError("open", displayName, "the part " + partName + " is missing from the package");
        return *part;
    }

    std::string rawBytes(const Part& part) const
    {
        if (part.bytes)
            return *part.bytes;
        if (part.entry)
            return zip->read(*part.entry, limits.maxPartInflatedBytes, limits.maxCompressionRatio);
        return {};
    }

    pugi::xml_document& tree(const Part& part) const
    {
        if (!part.tree) {
            const std::string text = rawBytes(part);
            auto doc = std::make_unique<pugi::xml_document>();
            const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size(), kParseOptions);
            if (!parsed)
                throw WordError("open", displayName,
                                "the part " + part.name + " is not well-formed XML (" + parsed.description()
                                    + " at byte " + std::to_string(parsed.offset) + ")");
            part.tree = std::move(doc);
            part.bytes.reset();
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
                throw WordError("open", displayName, "the part " + relsName + ": " + e.reason());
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
