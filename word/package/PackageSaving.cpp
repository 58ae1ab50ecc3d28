#include "word/package/PackageImpl.h"

#include "word/package/AtomicFile.h"
#include "word/package/ByteOutput.h"

#include <memory>

namespace word {

namespace {

// Serialises a tree straight into an archive entry, without the text as a whole in memory.
struct ChunkWriter : pugi::xml_writer {
    const PutFunction& put;
    explicit ChunkWriter(const PutFunction& p) : put(p) {}
    void write(const void* data, size_t size) override { put(static_cast<const char*>(data), size); }
};

// The files that parts left elsewhere are copied from, read again one at a time: the parts of
// one document follow each other.
class FilesReadAgain {
public:
    const ZipReader& reader(const EntryInFile& in)
    {
        if (!reader_ || path_ != in.path || !(identity_ == in.identity)) {
            reader_.reset();
            reader_ = in.reopen();
            path_ = in.path;
            identity_ = in.identity;
        }
        return *reader_;
    }

private:
    std::string path_;
    FileIdentity identity_;
    std::unique_ptr<ZipReader> reader_;
};

} // namespace

std::string Package::saveBytes(const SaveOptions& options) const
{
    StringOutput out;
    try {
        writeArchive(options, out);
    } catch (const WordError& e) {
        if (e.stage() == WordError::Stage::Open) // a document that parts were to be copied from, named as such
            throw;
        throw WordError(WordError::Stage::Save, displayName_, e.reason());
    }
    return out.take();
}

void Package::saveFile(const std::string& path, const SaveOptions& options) const
{
    try {
        writeFileAtomically(path, [&](ByteOutput& out) { writeArchive(options, out); }, options.write, options.durability, options.unchangedSince);
    } catch (const WordError& e) {
        // A document that parts were to be copied from and can no longer be read is its fault,
        // and named as such; anything else is the save's.
        if (e.item() == path || e.stage() == WordError::Stage::Open)
            throw;
        throw WordError(WordError::Stage::Save, path, e.reason());
    }
}

void Package::writeArchive(const SaveOptions& options, ByteOutput& out) const
{
    ZipWriter writer(out, options.threads);
    FilesReadAgain elsewhere;
    const int level = options.compressionLevel;
    auto addTree = [&](const std::string& entryName, const pugi::xml_document& tree) {
        writer.add(entryName, [&tree](const PutFunction& put) {
            ChunkWriter chunks(put);
            tree.save(chunks, "", pugi::format_raw, pugi::encoding_utf8);
        }, level);
    };

    if (impl_->contentTypesDirty || !impl_->zip) {
        writer.add(kContentTypesEntry, impl_->contentTypes.serialise(), level);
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
                writer.add(entryName, rels->second.relationships.serialise(), level);
            continue;
        }
        // Unchanged parts are copied as they lie; changed ones are written from their tree or bytes.
        if (!part.changed && part.entry)
            writer.copyRaw(entryName, *impl_->zip, *part.entry);
        else if (!part.changed && part.inFile)
            writer.copyRaw(entryName, elsewhere.reader(*part.inFile), part.inFile->entry);
        else if (part.tree)
            addTree(entryName, *part.tree);
        else if (part.bytes)
            writer.add(entryName, *part.bytes, level);
    }
    // Relationships created for parts that had none.
    for (const auto& [k, loaded] : impl_->relationships) {
        if (loaded.dirty && !loaded.relationships.empty() && !impl_->parts.count(k))
            writer.add(loaded.partName.substr(1), loaded.relationships.serialise(), level);
    }
    writer.finish();
}

} // namespace word
