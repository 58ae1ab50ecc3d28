#pragma once
// Reading entries of an archive held in memory through libzip (with limits enforced while
// inflating, never taken from the headers on trust), and writing a new archive as a stream,
// copying untouched entries' compressed data as it is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "word/package/ByteOutput.h"

struct zip;

namespace word {
class WordError;
}

namespace word {

struct ZipEntry {
    std::string name;
    std::uint64_t index = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t declaredSize = 0; // from the header: a hint only
    std::int32_t method = 0;        // ZIP compression method
    std::uint32_t crc = 0;          // of the inflated data, as the directory gives it
};

class ZipReader {
public:
    // Opens the archive in `bytes` (kept alive by the reader). Throws WordError(Open,
    // displayName, reason) when it is not a ZIP archive or is damaged.
    ZipReader(std::shared_ptr<const std::string> bytes, const std::string& displayName);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Parts below this size are never refused by their compression ratio.
    static constexpr std::uint64_t kRatioFloor = 1u << 20;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // Refuses an entry whose header already says it inflates beyond what read() allows; the
    // header is never taken as proof of the opposite. Throws WordError(Open, displayName, reason).
    void checkDeclaredSize(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const;
    // Inflates one entry, failing once it grows beyond `maxBytes` or beyond `maxRatio` times
    // its compressed size (above a small floor). Throws WordError(Open, displayName, reason).
    std::string read(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const;
    // Hands the entry's data over as it lies in the archive, still compressed.
    void readCompressed(const ZipEntry& entry, const PutFunction& put) const;

private:
    // The entry inflated in one go (its declared size is within the limits), or nothing when its
    // data does not inflate to exactly that size with the directory's checksum.
    std::optional<std::string> inflateWhole(const ZipEntry& entry) const;
    static std::uint64_t inflateLimit(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio);
    WordError tooLarge(const ZipEntry& entry, std::uint64_t limit) const;
    // Hands the entry's data to `put` in pieces, inflated or (ZIP_FL_COMPRESSED) as stored.
    void readChunks(const ZipEntry& entry, unsigned flags, const PutFunction& put) const;

    std::shared_ptr<const std::string> bytes_;
    std::string displayName_;
    zip* archive_ = nullptr;
    std::vector<ZipEntry> entries_;
};

// Writes a ZIP archive straight to `out`, entry by entry: nothing but the entry being written is
// buffered, so a package is saved without a second copy of it in memory. Each local header gets
// its checksum and sizes once the entry's data is out; archives beyond the classic format's
// limits (4 GiB, 65,535 entries) get ZIP64 records; one part must stay below 4 GiB.
class ZipWriter {
public:
    // Up to `threads` threads deflate a large entry; the archive's bytes are the same for any
    // number.
    explicit ZipWriter(ByteOutput& out, unsigned threads = 1);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds an entry whose content `produce` hands to its argument piece by piece: stored when
    // `level` is 0 or less, else deflated at `level` (1 to 9).
    void add(const std::string& name, const std::function<void(const PutFunction& put)>& produce, int level);
    void add(const std::string& name, const std::string& data, int level);
    // Adds an entry by copying its compressed data from `source` unchanged.
    void copyRaw(const std::string& name, const ZipReader& source, const ZipEntry& entry);
    // The same with the compressed data `stored` of the entry that `entry` describes, read elsewhere.
    void copyStored(const std::string& name, const ZipEntry& entry, const std::string& stored);
    // Writes the central directory; the archive is complete afterwards.
    void finish();

private:
    struct Written;
    std::uint64_t beginEntry(const std::string& name, std::uint16_t method);
    void endEntry(const std::string& name, std::uint16_t method, std::uint64_t headerOffset, std::uint32_t crc,
                  std::uint64_t compressedSize, std::uint64_t size);

    ByteOutput& out_;
    unsigned threads_;
    std::vector<Written> written_;
    std::unordered_set<std::string> names_;
    bool finished_ = false;
};

} // namespace word
