#include "word/package/PackageImpl.h"

#include "word/package/AtomicFile.h"
#include "word/package/ByteOutput.h"

#include "word/package/FormatSniffer.h"
#include "word/package/ZipPeek.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace word {

namespace {

// Serialises a tree straight into an archive entry, without the text as a whole in memory.
struct ChunkWriter : pugi::xml_writer {
    const PutFunction& put;
    explicit ChunkWriter(const PutFunction& p) : put(p) {}
    void write(const void* data, size_t size) override { put(static_cast<const char*>(data), size); }
};

// The files that parts left elsewhere are copied from, read again one at a time: the parts of
// one document follow each other. Only the file's directory and the parts' data are read, where
// they lie; a part that is not found as described there is looked for by the package reader,
// which reads the whole file again and tells what changed.
class FilesReadAgain {
public:
    ~FilesReadAgain() { close(); }

    void copy(ZipWriter& writer, const std::string& entryName, const EntryInFile& in)
    {
        if (path_ != in.path || !(identity_ == in.identity))
            open(in);
        if (peek_) {
            if (std::optional<std::string> data = peek_->stored(static_cast<std::size_t>(in.entry.index), in.entry.name,
                                                                 static_cast<std::uint16_t>(in.entry.method), in.entry.crc,
                                                                 in.entry.compressedSize)) {
                writer.copyStored(entryName, in.entry, *data);
                return;
            }
        }
        if (!reader_)
            reader_ = in.reopen();
        writer.copyRaw(entryName, *reader_, in.entry);
    }

private:
    void open(const EntryInFile& in)
    {
        close();
        path_ = in.path;
        identity_ = in.identity;
        const std::optional<FileIdentity> now = FileIdentity::of(in.path);
        if (!now || !(*now == in.identity))
            return; // the package reader reports it
        fd_ = ::open(in.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        const int fd = fd_;
        peek_.emplace([fd](std::uint64_t offset, std::size_t count) {
            std::string bytes(count, '\0');
            std::size_t got = 0;
            while (got < count) {
                const ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            bytes.resize(got);
            return bytes;
        }, static_cast<std::uint64_t>(in.identity.size));
        if (!peek_->valid() || peek_->large())
            peek_.reset();
    }
    void close()
    {
        peek_.reset();
        reader_.reset();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    std::string path_;
    FileIdentity identity_;
    int fd_ = -1;
    std::optional<ZipPeek> peek_;
    std::unique_ptr<ZipReader> reader_;
};

// Pictures compressed already are stored: deflating them again costs time and makes them no
// smaller (usually a little larger).
bool isCompressedAlready(const std::string& bytes)
{
    const std::optional<PictureKind> picture = pictureKind(bytes);
    return picture && picture->compressed;
}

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
            elsewhere.copy(writer, entryName, *part.inFile);
        else if (part.tree)
            addTree(entryName, *part.tree);
        else if (part.bytes)
            writer.add(entryName, *part.bytes, isCompressedAlready(*part.bytes) ? 0 : level);
    }
    // Relationships created for parts that had none.
    for (const auto& [k, loaded] : impl_->relationships) {
        if (loaded.dirty && !loaded.relationships.empty() && !impl_->parts.count(k))
            writer.add(loaded.partName.substr(1), loaded.relationships.serialise(), level);
    }
    writer.finish();
}

} // namespace word
