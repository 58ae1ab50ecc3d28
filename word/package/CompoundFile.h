#pragma once
// Reads the directory of a compound file (the container of legacy Office documents: .doc, .xls,
// .ppt, and of password-protected Office Open XML packages) and the first bytes of its streams:
// enough to tell what the file holds, not to read a document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word {

class CompoundFile {
public:
    // Empty when `bytes` is not a compound file or its directory is damaged.
    static std::optional<CompoundFile> parse(std::string_view bytes);

    // The names of every stream (as ASCII: other characters become '?').
    std::vector<std::string> streamNames() const;
    bool hasStream(const std::string& name) const;
    // Up to `maxBytes` from the start of the stream; empty when there is no such stream or its
    // sectors are damaged.
    std::string readStream(const std::string& name, std::size_t maxBytes) const;

private:
    struct Entry {
        std::string name;
        std::uint8_t type = 0; // 1 storage, 2 stream, 5 root
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}
    bool readHeaderAndDirectory();
    // The first sectors, at most `limit`, of the chain that starts at `start` in `table`; empty
    // when the chain leaves the table or loops.
    std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t limit) const;
    std::string readChain(const std::vector<std::uint32_t>& sectors, std::size_t sectorSize, std::string_view from,
                          std::size_t sectorOffset, std::size_t maxBytes) const;
    std::string_view sector(std::uint32_t index) const;

    std::string_view bytes_;
    std::size_t sectorSize_ = 512;
    std::size_t miniSectorSize_ = 64;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> entries_;
};

} // namespace word
