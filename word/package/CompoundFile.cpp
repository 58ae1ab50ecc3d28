#include "word/package/CompoundFile.h"

#include <algorithm>
#include <cstring>

namespace word {

namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return kEndOfChain;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t u16(std::string_view bytes, std::size_t at)
{
    if (at + 2 > bytes.size())
        return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

} // namespace

std::optional<CompoundFile> CompoundFile::parse(std::string_view bytes)
{
    if (bytes.size() < 512 || bytes.substr(0, kSignature.size()) != kSignature)
        return std::nullopt;
    CompoundFile file(bytes);
    if (!file.readHeaderAndDirectory())
        return std::nullopt;
    return file;
}

std::string_view CompoundFile::sector(std::uint32_t index) const
{
    const std::uint64_t offset = (static_cast<std::uint64_t>(index) + 1) * sectorSize_;
    if (index > kLastRegularSector || offset + sectorSize_ > bytes_.size())
        return {};
    return bytes_.substr(static_cast<std::size_t>(offset), sectorSize_);
}

std::vector<std::uint32_t> CompoundFile::chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                               std::size_t limit) const
{
    std::vector<std::uint32_t> sectors;
    std::vector<bool> visited(table.size());
    std::uint32_t current = start;
    while (current != kEndOfChain && sectors.size() < limit) {
        if (current >= table.size() || visited[current])
            return {}; // leaves the table, or loops back on itself
        visited[current] = true;
        sectors.push_back(current);
        current = table[current];
    }
    return sectors;
}

bool CompoundFile::readHeaderAndDirectory()
{
    const std::uint16_t sectorShift = u16(bytes_, 0x1E);
    const std::uint16_t miniShift = u16(bytes_, 0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        return false;
    sectorSize_ = std::size_t{1} << sectorShift;
    miniSectorSize_ = std::size_t{1} << miniShift;
    miniCutoff_ = u32(bytes_, 0x38);
    const std::uint32_t fatSectorCount = u32(bytes_, 0x2C);
    const std::uint32_t firstDirectorySector = u32(bytes_, 0x30);
    const std::uint32_t firstMiniFatSector = u32(bytes_, 0x3C);
    std::uint32_t difatSector = u32(bytes_, 0x44);
    const std::size_t sectorsInFile = bytes_.size() / sectorSize_;
    if (fatSectorCount > sectorsInFile)
        return false;

    // The sectors that hold the allocation table: 109 listed in the header, the rest in a chain
    // of sectors that each end with the next one's index.
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < kHeaderFatEntries && fatSectors.size() < fatSectorCount; ++i)
        fatSectors.push_back(u32(bytes_, 0x4C + 4 * i));
    const std::size_t perDifatSector = sectorSize_ / 4 - 1;
    for (std::size_t hops = 0; fatSectors.size() < fatSectorCount; ++hops) {
        const std::string_view difat = sector(difatSector);
        if (difat.empty() || hops > sectorsInFile)
            return false;
        for (std::size_t i = 0; i < perDifatSector && fatSectors.size() < fatSectorCount; ++i)
            fatSectors.push_back(u32(difat, 4 * i));
        difatSector = u32(difat, 4 * perDifatSector);
    }
    for (std::uint32_t index : fatSectors) {
        const std::string_view data = sector(index);
        if (data.empty())
            return false;
        for (std::size_t i = 0; i < sectorSize_; i += 4)
            fat_.push_back(u32(data, i));
    }

    const std::vector<std::uint32_t> directory = chain(fat_, firstDirectorySector, sectorsInFile);
    if (directory.empty())
        return false;
    for (std::uint32_t index : directory) {
        const std::string_view data = sector(index);
        for (std::size_t at = 0; at + kDirectoryEntrySize <= data.size(); at += kDirectoryEntrySize) {
            const std::string_view raw = data.substr(at, kDirectoryEntrySize);
            Entry entry;
            entry.type = static_cast<std::uint8_t>(raw[66]);
            if (entry.type == 0)
                continue; // unused slot
            const std::size_t nameBytes = std::min<std::size_t>(u16(raw, 64), 64);
            for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
                const std::uint16_t c = u16(raw, i);
                if (c == 0)
                    break;
                entry.name += c < 0x80 ? static_cast<char>(c) : '?';
            }
            entry.start = u32(raw, 116);
            entry.size = u32(raw, 120);
            if (sectorSize_ == 4096)
                entry.size |= static_cast<std::uint64_t>(u32(raw, 124)) << 32;
            entries_.push_back(std::move(entry));
        }
    }
    if (entries_.empty() || entries_.front().type != 5)
        return false;

    for (std::uint32_t index : chain(fat_, firstMiniFatSector, sectorsInFile)) {
        const std::string_view data = sector(index);
        for (std::size_t i = 0; i < data.size(); i += 4)
            miniFat_.push_back(u32(data, i));
    }
    return true;
}

std::vector<std::string> CompoundFile::streamNames() const
{
    std::vector<std::string> names;
    for (const Entry& entry : entries_) {
        if (entry.type == 2)
            names.push_back(entry.name);
    }
    return names;
}

bool CompoundFile::hasStream(const std::string& name) const
{
    const std::vector<std::string> names = streamNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string CompoundFile::readChain(const std::vector<std::uint32_t>& sectors, std::size_t sectorSize, std::string_view from,
                                    std::size_t sectorOffset, std::size_t maxBytes) const
{
    std::string out;
    for (std::uint32_t index : sectors) {
        if (out.size() >= maxBytes)
            break;
        const std::uint64_t offset = (static_cast<std::uint64_t>(index) + sectorOffset) * sectorSize;
        if (offset + sectorSize > from.size())
            return {};
        out.append(from.substr(static_cast<std::size_t>(offset), sectorSize));
    }
    out.resize(std::min(out.size(), maxBytes));
    return out;
}

std::string CompoundFile::readStream(const std::string& name, std::size_t maxBytes) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.type == 2 && e.name == name; });
    if (found == entries_.end())
        return {};
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(found->size, maxBytes));
    if (found->size >= miniCutoff_) {
        const std::vector<std::uint32_t> sectors = chain(fat_, found->start, wanted / sectorSize_ + 1);
        return readChain(sectors, sectorSize_, bytes_, 1, wanted);
    }
    // A small stream lies in the mini stream, which is itself the root entry's chain.
    const Entry& root = entries_.front();
    const std::vector<std::uint32_t> miniSectors = chain(miniFat_, found->start, wanted / miniSectorSize_ + 1);
    const std::vector<std::uint32_t> rootSectors = chain(fat_, root.start, bytes_.size() / sectorSize_);
    const std::string miniStream = readChain(rootSectors, sectorSize_, bytes_, 1, static_cast<std::size_t>(root.size));
    return readChain(miniSectors, miniSectorSize_, miniStream, 0, wanted);
}

} // namespace word
