#pragma once
// Thin RAII wrappers over libzip: reading entries of an archive held in memory (with limits
// enforced while inflating, never taken from the headers on trust) and writing a new archive
// into memory, copying untouched entries' compressed data as it is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zip;
struct zip_source;

namespace word {

struct ZipEntry {
    std::string name;
    std::uint64_t index = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t declaredSize = 0; // from the header: a hint only
    std::int32_t method = 0;        // ZIP compression method
};

class ZipReader {
public:
    // Opens the archive in `bytes` (kept alive by the reader). Throws WordError("open",
    // displayName, reason) when it is not a ZIP archive or is damaged.
    ZipReader(std::shared_ptr<const std::string> bytes, const std::string& displayName);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Parts below this size are never refused by their compression ratio.
    static constexpr std::uint64_t kRatioFloor = 1u << 20;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // Inflates one entry, failing once it grows beyond `maxBytes` or beyond `maxRatio` times
    // its compressed size (above a small floor). Throws WordError("open", displayName, reason).
    std::string read(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const;
    zip* handle() const { return archive_; }

private:
    std::shared_ptr<const std::string> bytes_;
    std::string displayName_;
    zip* archive_ = nullptr;
    std::vector<ZipEntry> entries_;
};

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds an entry deflated at `level` (1 to 9). `data` must stay alive until finish().
    void add(const std::string& name, const std::string& data, int level);
    // Adds an entry by copying its compressed data from `source` unchanged.
    void copyRaw(const std::string& name, const ZipReader& source, const ZipEntry& entry);
    // Writes the central directory and returns the archive's bytes.
    std::string finish();
    // The same, handing the bytes to `put` piece by piece instead of gathering them.
    void finish(const std::function<void(const char* data, std::size_t size)>& put);

private:
    void fail(const std::string& what) const;
    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
};

} // namespace word
