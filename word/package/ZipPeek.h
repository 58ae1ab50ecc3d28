#pragma once
// A quick look into a ZIP archive: its central directory and a few small entries, read through a
// function that fetches bytes at an offset, so that a large package costs a few small reads, not
// a read of the whole file. For recognising a file's kind, and for copying an entry of a package
// read before as it lies. Not for reading documents: the package reader (ZipReader) does that,
// with its limits.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace word {

class ZipPeek {
public:
    // Up to `count` bytes from `offset` (fewer at the end of the file).
    using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t count)>;

    ZipPeek(ReadAt read, std::uint64_t size);

    // False when no central directory was found or it is damaged.
    bool valid() const { return valid_; }
    // True for an archive in the 64-bit format, whose directory this look does not read.
    bool large() const { return large_; }
    // The entry's first `maxBytes`, inflated; empty when it is missing or cannot be read. Names
    // match without regard to case, as package part names do.
    std::optional<std::string> read(const std::string& name, std::size_t maxBytes) const;

    // The data of the `index`th entry as it lies in the archive, still compressed, when that entry
    // is still the one described (its name, method, checksum and compressed size); else nothing.
    std::optional<std::string> stored(std::size_t index, const std::string& name, std::uint16_t method, std::uint32_t crc,
                                      std::uint64_t compressedSize) const;

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t localHeader = 0;
    };
    // Where the entry's data starts, after its local header; nothing when that header is not one.
    std::optional<std::uint64_t> dataOffset(const Entry& entry) const;
    void readDirectory(std::uint64_t size);

    ReadAt read_;
    std::vector<Entry> entries_;
    bool valid_ = false;
    bool large_ = false;
};

} // namespace word
