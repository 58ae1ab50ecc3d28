#pragma once
// The fuzzers' view of a package: its ZIP entries in order, each a name and its inflated bytes.
// Read with libzip, written back uncompressed, so that a mutated package is a valid archive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzzing {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The entries of the archive, or nothing when it is no readable ZIP (or inflates too far).
std::optional<std::vector<ZipEntry>> readZip(const std::uint8_t* data, std::size_t size);
// A ZIP archive of the entries, stored without compression.
std::string writeZip(const std::vector<ZipEntry>& entries);

} // namespace fuzzing
