#include "PackageImpl.h"

#include <memory>

namespace word {

std::string Package::saveBytes(const SaveOptions& options) const
{
    std::string bytes;
    writeArchive(options, [&](ZipWriter& writer) {
        try {
            bytes = writer.finish();
        } catch (const WordError& e) {
            throw WordError("save", displayName_, e.reason());
        }
    });
    return bytes;
}

void Package::saveFile(const std::string& path, const SaveOptions& options) const
{
    try {
        writeArchive(options, [&](ZipWriter& writer) {
            // The archive goes to the file as libzip hands it over: no second copy in memory.
            writeFileAtomically(path, [&writer](const PutFunction& put) { writer.finish(put); }, options.write, options.durability);
        });
    } catch (const WordError& e) {
        if (e.item() == path)
            throw;
        throw WordError("save", path, e.reason());
    }
}

void Package::writeArchive(const SaveOptions& options, const std::function<void(ZipWriter&)>& finish) const
{
    ZipWriter writer;
    // Serialised content must outlive the writer's sources, which read it on finish().
    std::vector<std::unique_ptr<std::string>> keep;
    auto addText = [&](const std::string& entryName, std::string text) {
        keep.push_back(std::make_unique<std::string>(std::move(text)));
        writer.add(entryName, *keep.back(), options.compressionLevel);
    };

    if (impl_->contentTypesDirty || !impl_->zip) {
        addText(kContentTypesEntry, impl_->contentTypes.serialize());
    } else {
        for (const ZipEntry& entry : impl_->zip->entries()) {
            if (entry.name == kContentTypesEntry)
                writer.copyRaw(entry.name, *impl_->zip, entry);
        }
    }
    for (const std::string& k : impl_->order) {
        const Impl::Part& part = impl_->parts.at(k);
        const std::string entryName = part.name.substr(1);
        auto rels = impl_->relationships.find(k);
        if (rels != impl_->relationships.end() && rels->second.dirty) {
            if (!rels->second.relationships.empty())
                addText(entryName, rels->second.relationships.serialize());
            continue;
        }
        if (part.tree && part.changed)
            addText(entryName, serialise(*part.tree));
        else if (part.entry && !part.changed)
            writer.copyRaw(entryName, *impl_->zip, *part.entry);
        else if (part.bytes)
            writer.add(entryName, *part.bytes, options.compressionLevel);
        else if (part.tree)
            addText(entryName, serialise(*part.tree));
    }
    // Relationships created for parts that had none.
    for (const auto& [k, loaded] : impl_->relationships) {
        if (loaded.dirty && !loaded.relationships.empty() && !impl_->parts.count(k))
            addText(loaded.partName.substr(1), loaded.relationships.serialize());
    }
    finish(writer);
}

} // namespace word
