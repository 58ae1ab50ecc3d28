#pragma once
// A quick look into a ZIP archive for recognising its kind: its central directory and a few small
// entries, read through a function that fetches bytes at an offset, so that a large package
// costs a few small reads, not a read of the whole file. Not for reading documents: the package
// reader (ZipReader) does that, with its limits.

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

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t localHeader = 0;
    };
    void readDirectory(std::uint64_t size);

    ReadAt read_;
    std::vector<Entry> entries_;
    bool valid_ = false;
    bool large_ = false;
};

} // namespace word
