#include "word/package/ZipPeek.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace word {

namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// A compressed entry larger than this is no small entry to look at.
constexpr std::uint64_t kLargestCompressed = 4u << 20;

std::uint32_t number(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::optional<std::string> inflateRaw(const std::string& compressed, std::size_t maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    int result = Z_OK;
    char chunk[16384];
    while (result == Z_OK && out.size() < maxBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = static_cast<uInt>(std::min(sizeof chunk, maxBytes - out.size()));
        const uInt room = stream.avail_out;
        result = ::inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, room - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the data ends early: what came out is all there is
    }
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        return std::nullopt;
    return out;
}

} // namespace

ZipPeek::ZipPeek(ReadAt read, std::uint64_t size)
    : read_(std::move(read))
{
    readDirectory(size);
}

void ZipPeek::readDirectory(std::uint64_t size)
{
    // The end record is the last thing in the archive, before a comment of up to 64 KiB: look in
    // a small tail first, then in the largest one it can be in.
    std::string tail;
    std::size_t end = std::string::npos;
    for (const std::uint64_t want : {std::uint64_t{4096}, std::uint64_t{kEndRecordSize + kLongestComment}}) {
        const std::uint64_t length = std::min(size, want);
        tail = read_(size - length, static_cast<std::size_t>(length));
        end = tail.size() >= kEndRecordSize ? tail.rfind(std::string("PK\x05\x06", 4), tail.size() - kEndRecordSize)
                                            : std::string::npos;
        if (end != std::string::npos || length == size)
            break;
    }
    if (end == std::string::npos)
        return;
    const std::uint32_t directorySize = number(tail, end + 12, 4);
    const std::uint32_t directoryOffset = number(tail, end + 16, 4);
    if (directoryOffset == 0xFFFFFFFF || directorySize == 0xFFFFFFFF || number(tail, end + 10, 2) == 0xFFFF) {
        large_ = true;
        return;
    }
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > size)
        return;
    const std::string directory = read_(directoryOffset, directorySize);
    if (directory.size() != directorySize)
        return;
    for (std::size_t at = 0; at + kCentralHeaderSize <= directory.size();) {
        if (directory.compare(at, 4, std::string("PK\x01\x02", 4)) != 0)
            return;
        const std::size_t nameLength = number(directory, at + 28, 2);
        const std::size_t skip = kCentralHeaderSize + nameLength + number(directory, at + 30, 2) + number(directory, at + 32, 2);
        if (at + skip > directory.size())
            return;
        Entry entry;
        entry.method = static_cast<std::uint16_t>(number(directory, at + 10, 2));
        entry.crc = number(directory, at + 16, 4);
        entry.compressedSize = number(directory, at + 20, 4);
        entry.localHeader = number(directory, at + 42, 4);
        entry.name = directory.substr(at + kCentralHeaderSize, nameLength);
        entries_.push_back(std::move(entry));
        at += skip;
    }
    valid_ = true;
}

std::optional<std::string> ZipPeek::read(const std::string& name, std::size_t maxBytes) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameName(e.name, name); });
    if (found == entries_.end() || found->compressedSize > kLargestCompressed)
        return std::nullopt;
    const std::optional<std::uint64_t> data = dataOffset(*found);
    if (!data)
        return std::nullopt;
    const std::string stored = read_(*data, static_cast<std::size_t>(found->compressedSize));
    if (stored.size() != found->compressedSize)
        return std::nullopt;
    if (found->method == 0)
        return stored.substr(0, maxBytes);
    if (found->method == 8)
        return inflateRaw(stored, maxBytes);
    return std::nullopt;
}

std::optional<std::uint64_t> ZipPeek::dataOffset(const Entry& entry) const
{
    const std::string local = read_(entry.localHeader, kLocalHeaderSize);
    if (local.size() != kLocalHeaderSize || local.compare(0, 4, std::string("PK\x03\x04", 4)) != 0)
        return std::nullopt;
    return entry.localHeader + kLocalHeaderSize + number(local, 26, 2) + number(local, 28, 2);
}

std::optional<std::string> ZipPeek::stored(std::size_t index, const std::string& name, std::uint16_t method, std::uint32_t crc,
                                           std::uint64_t compressedSize) const
{
    if (index >= entries_.size())
        return std::nullopt;
    const Entry& entry = entries_[index];
    if (entry.name != name || entry.method != method || entry.crc != crc || entry.compressedSize != compressedSize)
        return std::nullopt;
    const std::optional<std::uint64_t> data = dataOffset(entry);
    if (!data)
        return std::nullopt;
    std::string bytes = read_(*data, static_cast<std::size_t>(compressedSize));
    if (bytes.size() != compressedSize)
        return std::nullopt;
    return bytes;
}

} // namespace word
