#include "word/package/ZipArchive.h"

#include "word/WordError.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <string_view>

namespace word {

namespace {

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string describeOpenFailure(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        // The caller saw a ZIP signature: the directory at the end is missing.
        return "the package is damaged (its ZIP directory is missing; the file may be truncated)";
    case ZIP_ER_EXISTS:
        return "a part name appears twice in the package";
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
        return "the package is damaged (" + zipErrorText(code) + ")";
    default:
        return "the package cannot be read (" + zipErrorText(code) + ")";
    }
}

} // namespace

ZipReader::ZipReader(std::shared_ptr<const std::string> bytes, const std::string& displayName)
    : bytes_(std::move(bytes))
    , displayName_(displayName)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw WordError(WordError::Stage::Open, displayName_, "out of memory");
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        const int code = zip_error_code_zip(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        throw WordError(WordError::Stage::Open, displayName_, describeOpenFailure(code));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            zip_discard(archive_);
            throw WordError(WordError::Stage::Open, displayName_, "the package is damaged (an entry cannot be read)");
        }
        ZipEntry entry;
        entry.name = st.name ? st.name : "";
        entry.index = static_cast<std::uint64_t>(i);
        entry.compressedSize = st.comp_size;
        entry.declaredSize = st.size;
        entry.method = st.comp_method;
        entry.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        entries_.push_back(std::move(entry));
    }
}

ZipReader::~ZipReader()
{
    if (archive_)
        zip_discard(archive_);
}

std::uint64_t ZipReader::inflateLimit(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio)
{
    return std::min(maxBytes, std::max(ZipReader::kRatioFloor, entry.compressedSize * maxRatio));
}

WordError ZipReader::tooLarge(const ZipEntry& entry, std::uint64_t limit) const
{
    return WordError(WordError::Stage::Open, displayName_,
                     "the part " + entry.name + " inflates beyond the allowed size (" + std::to_string(limit)
                         + " bytes); the package may be a decompression bomb");
}

void ZipReader::checkDeclaredSize(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const
{
    const std::uint64_t limit = inflateLimit(entry, maxBytes, maxRatio);
    if (entry.declaredSize > limit)
        throw tooLarge(entry, limit);
}

namespace {

// One decompressor for each thread that reads packages.
libdeflate_decompressor& threadDecompressor()
{
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        throw std::bad_alloc();
    return *decompressor;
}

} // namespace

std::optional<std::string> ZipReader::inflateWhole(const ZipEntry& entry) const
{
    std::string compressed;
    compressed.reserve(static_cast<std::size_t>(entry.compressedSize));
    try {
        readCompressed(entry, [&](const char* chunk, std::size_t size) { compressed.append(chunk, size); });
    } catch (const WordError&) {
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(entry.declaredSize), '\0');
    std::size_t actual = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(&threadDecompressor(), compressed.data(), compressed.size(),
                                                                   data.data(), data.size(), &actual);
    if (result != LIBDEFLATE_SUCCESS || actual != data.size()
        || libdeflate_crc32(0, data.data(), data.size()) != entry.crc)
        return std::nullopt;
    return data;
}

std::string ZipReader::read(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const
{
    checkDeclaredSize(entry, maxBytes, maxRatio);
    const std::uint64_t limit = inflateLimit(entry, maxBytes, maxRatio);

    // The usual case at once, into a buffer of the size the directory gives: a part whose data
    // does not fill it exactly, with the directory's checksum, is read again as a stream, which
    // holds every limit while it inflates and names what is wrong.
    if (entry.method == ZIP_CM_DEFLATE) {
        if (std::optional<std::string> whole = inflateWhole(entry))
            return std::move(*whole);
    }

    std::string data;
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.declaredSize, limit)));
    readChunks(entry, 0, [&](const char* chunk, std::size_t size) {
        if (data.size() + size > limit)
            throw tooLarge(entry, limit);
        data.append(chunk, size);
    });
    return data;
}

void ZipReader::readCompressed(const ZipEntry& entry, const PutFunction& put) const
{
    std::uint64_t total = 0;
    readChunks(entry, ZIP_FL_COMPRESSED, [&](const char* chunk, std::size_t size) {
        total += size;
        put(chunk, size);
    });
    if (total != entry.compressedSize)
        throw WordError(WordError::Stage::Open, displayName_, "the package is damaged (" + entry.name + " is shorter than its directory says)");
}

void ZipReader::readChunks(const ZipEntry& entry, unsigned flags, const PutFunction& put) const
{
    zip_file_t* file = zip_fopen_index(archive_, entry.index, flags);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            throw WordError(WordError::Stage::Open, displayName_, "the part " + entry.name + " uses an unsupported compression or encryption");
        throw WordError(WordError::Stage::Open, displayName_, "the package is damaged (" + zipErrorText(code) + " in " + entry.name + ")");
    }
    char chunk[1 << 16];
    try {
        for (;;) {
            const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
            if (got < 0)
                throw WordError(WordError::Stage::Open, displayName_, "the package is damaged ("
                                                          + zipErrorText(zip_error_code_zip(zip_file_get_error(file)))
                                                          + " in " + entry.name + ")");
            if (got == 0)
                break;
            put(chunk, static_cast<std::size_t>(got));
        }
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    const int closed = zip_fclose(file);
    if (closed != 0)
        throw WordError(WordError::Stage::Open, displayName_, "the package is damaged (" + zipErrorText(closed) + " in " + entry.name + ")");
}

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kVersionNeeded = 20; // 2.0: deflate
constexpr std::uint16_t kUtf8Names = 1u << 11;
// 1980-01-01 00:00 in MS-DOS form, so that saving the same content twice gives the same bytes.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint64_t kClassicLimit = 0xFFFFFFFFu; // this value and above need ZIP64
constexpr std::size_t kClassicMaxEntries = 0xFFFF;    // this many and more need ZIP64
constexpr std::uint16_t kVersionZip64 = 45;           // 4.5: ZIP64 records

class LittleEndian {
public:
    LittleEndian& u16(std::uint16_t v)
    {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>(v >> 8);
        return *this;
    }
    LittleEndian& u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        return u16(static_cast<std::uint16_t>(v >> 16));
    }
    LittleEndian& u64(std::uint64_t v)
    {
        u32(static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
        return u32(static_cast<std::uint32_t>(v >> 32));
    }
    LittleEndian& text(const std::string& s)
    {
        bytes_ += s;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

bool isAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

[[noreturn]] void tooLargeForZip(const std::string& what)
{
    throw WordError(WordError::Stage::Save, "package",
                    what + " is 4 GiB or more, beyond what one part of a package can be; nothing was written in its place");
}

std::uint32_t checkedU32(std::uint64_t value, const std::string& what)
{
    if (value >= kClassicLimit)
        tooLargeForZip(what);
    return static_cast<std::uint32_t>(value);
}

// One block of a part deflated on its own, as raw deflate data: primed with the data before it
// (`dictionary`), and ending on a byte boundary without closing the stream, unless it is the
// part's last block, which closes it.
std::string deflateBlock(std::string_view dictionary, std::string_view data, int level, bool last)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw WordError(WordError::Stage::Save, "package", "cannot start compressing (out of memory)");
    // zlib's level 6 follows match chains up to 128 long; on the XML of documents, 32 gives
    // output about 3 % larger in a third less time. Saves use level 6 unless told otherwise.
    if (level == 6)
        deflateTune(&stream, 8, 16, 128, 32);
    std::string out;
    try {
        if (!dictionary.empty())
            deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
        // The bound holds for a finished stream; a sync flush adds at most a few bytes more.
        out.resize(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (result != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
            throw WordError(WordError::Stage::Save, "package", "compressing failed");
        out.resize(stream.total_out);
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
    return out;
}

// Deflates what it is handed into `out` as raw deflate data (no zlib header), in blocks of a
// fixed size, each compressed on its own and primed with the 32 KiB before it (the technique
// of parallel gzip): joined in order, the blocks are one deflate stream. Up to `threads` blocks
// are compressed at a time; the bytes are the same for any number of threads, since the blocks
// depend on the data alone. A part smaller than a block is one block, as one stream would be.
class BlockDeflater {
public:
    BlockDeflater(ByteOutput& out, int level, unsigned threads)
        : out_(out)
        , level_(std::clamp(level, 1, 9))
        , threads_(std::max(1u, threads))
    {
    }
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;
    // Blocks still being compressed when a save fails are waited for by their futures, and dropped.
    ~BlockDeflater() = default;

    void feed(const char* data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t piece = std::min(size, kBlockSize - block_.size());
            block_.append(data, piece);
            data += piece;
            size -= piece;
            if (block_.size() == kBlockSize)
                submit(false);
        }
    }
    void finish()
    {
        submit(true);
        while (!pending_.empty())
            writeOldest();
    }
    std::uint64_t written() const { return written_; }

private:
    static constexpr std::size_t kBlockSize = 256u << 10;
    static constexpr std::size_t kWindow = 32u << 10; // what deflate can look back

    void submit(bool last)
    {
        std::string block = std::move(block_);
        block_.clear();
        block_.reserve(kBlockSize);
        // Every block but the last is a whole block, longer than the window.
        std::string dictionary = std::move(dictionary_);
        dictionary_ = block.substr(block.size() - std::min(block.size(), kWindow));
        if (threads_ == 1) {
            append(deflateBlock(dictionary, block, level_, last));
            return;
        }
        while (pending_.size() >= threads_)
            writeOldest();
        pending_.push_back(std::async(std::launch::async, [dictionary, block = std::move(block), level = level_, last] {
            return deflateBlock(dictionary, block, level, last);
        }));
    }
    void writeOldest()
    {
        std::future<std::string> oldest = std::move(pending_.front());
        pending_.pop_front();
        append(oldest.get());
    }
    void append(const std::string& compressed)
    {
        out_.append(compressed.data(), compressed.size());
        written_ += compressed.size();
    }

    ByteOutput& out_;
    const int level_;
    const unsigned threads_;
    std::string block_;
    std::string dictionary_; // the last 32 KiB before `block_`
    std::deque<std::future<std::string>> pending_;
    std::uint64_t written_ = 0;
};

} // namespace

struct ZipWriter::Written {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint64_t headerOffset = 0; // beyond 4 GiB, given in a ZIP64 field of the directory
};

ZipWriter::ZipWriter(ByteOutput& out, unsigned threads)
    : out_(out)
    , threads_(threads)
{
}

ZipWriter::~ZipWriter() = default;

std::uint64_t ZipWriter::beginEntry(const std::string& name, std::uint16_t method)
{
    if (finished_)
        throw WordError(WordError::Stage::Save, name, "the archive is already complete");
    if (!names_.insert(name).second)
        throw WordError(WordError::Stage::Save, "package", "the part " + name + " would be written twice");
    if (name.size() > 0xFFFF)
        throw WordError(WordError::Stage::Save, "package", "the part name " + name.substr(0, 80) + "... is too long for a ZIP archive");
    const std::uint64_t offset = out_.size();
    LittleEndian header;
    header.u32(0x04034b50).u16(kVersionNeeded).u16(isAscii(name) ? 0 : kUtf8Names).u16(method).u16(kDosTime).u16(kDosDate);
    header.u32(0).u32(0).u32(0); // checksum and sizes, filled in by endEntry()
    header.u16(static_cast<std::uint16_t>(name.size())).u16(0).text(name);
    out_.append(header.bytes().data(), header.bytes().size());
    return offset;
}

void ZipWriter::endEntry(const std::string& name, std::uint16_t method, std::uint64_t headerOffset, std::uint32_t crc,
                         std::uint64_t compressedSize, std::uint64_t size)
{
    LittleEndian sums;
    sums.u32(crc).u32(checkedU32(compressedSize, "the part " + name)).u32(checkedU32(size, "the part " + name));
    out_.overwrite(headerOffset + 14, sums.bytes().data(), sums.bytes().size());
    written_.push_back(Written{name, method, crc, static_cast<std::uint32_t>(compressedSize), static_cast<std::uint32_t>(size),
                               headerOffset});
}

void ZipWriter::add(const std::string& name, const std::function<void(const PutFunction& put)>& produce, int level)
{
    const std::uint16_t method = level <= 0 ? kStored : kDeflated;
    const std::uint64_t offset = beginEntry(name, method);
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    auto checksum = [&](const char* data, std::size_t length) {
        crc = libdeflate_crc32(crc, data, length);
        size += length;
    };
    if (method == kStored) {
        produce([&](const char* data, std::size_t length) {
            checksum(data, length);
            out_.append(data, length);
        });
        compressedSize = size;
    } else {
        BlockDeflater deflater(out_, level, threads_);
        produce([&](const char* data, std::size_t length) {
            checksum(data, length);
            deflater.feed(data, length);
        });
        deflater.finish();
        compressedSize = deflater.written();
    }
    endEntry(name, method, offset, crc, compressedSize, size);
}

void ZipWriter::add(const std::string& name, const std::string& data, int level)
{
    add(name, [&data](const PutFunction& put) { put(data.data(), data.size()); }, level);
}

void ZipWriter::copyRaw(const std::string& name, const ZipReader& source, const ZipEntry& entry)
{
    const auto method = static_cast<std::uint16_t>(entry.method);
    const std::uint64_t offset = beginEntry(name, method);
    source.readCompressed(entry, [this](const char* data, std::size_t size) { out_.append(data, size); });
    endEntry(name, method, offset, entry.crc, entry.compressedSize, entry.declaredSize);
}

void ZipWriter::copyStored(const std::string& name, const ZipEntry& entry, const std::string& stored)
{
    if (stored.size() != entry.compressedSize)
        throw WordError(WordError::Stage::Save, name, "the part's data is not the size its directory gives");
    const auto method = static_cast<std::uint16_t>(entry.method);
    const std::uint64_t offset = beginEntry(name, method);
    out_.append(stored.data(), stored.size());
    endEntry(name, method, offset, entry.crc, entry.compressedSize, entry.declaredSize);
}

// Archives with 65,535 parts or more, or reaching beyond 4 GiB, get ZIP64 records where the
// classic fields cannot hold a count or an offset; every other archive stays classic. One part
// still stays below 4 GiB (far beyond what a package may hold when read).
void ZipWriter::finish()
{
    if (finished_)
        return;
    const std::uint64_t directoryOffset = out_.size();
    for (const Written& entry : written_) {
        const bool farOffset = entry.headerOffset >= kClassicLimit;
        const std::uint16_t version = farOffset ? kVersionZip64 : kVersionNeeded;
        LittleEndian record;
        record.u32(0x02014b50).u16(version).u16(version);
        record.u16(isAscii(entry.name) ? 0 : kUtf8Names).u16(entry.method).u16(kDosTime).u16(kDosDate);
        record.u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
        record.u16(static_cast<std::uint16_t>(entry.name.size())).u16(farOffset ? 12 : 0).u16(0); // name, extra, comment
        record.u16(0).u16(0).u32(0); // disk, internal, external attributes
        record.u32(farOffset ? 0xFFFFFFFFu : static_cast<std::uint32_t>(entry.headerOffset)).text(entry.name);
        if (farOffset)
            record.u16(0x0001).u16(8).u64(entry.headerOffset); // ZIP64 extra field: the offset only
        out_.append(record.bytes().data(), record.bytes().size());
    }
    const std::uint64_t directorySize = out_.size() - directoryOffset;
    const std::uint64_t count = written_.size();
    const bool zip64 = count >= kClassicMaxEntries || directorySize >= kClassicLimit || directoryOffset >= kClassicLimit;
    if (zip64) {
        const std::uint64_t recordOffset = out_.size();
        LittleEndian record;
        record.u32(0x06064b50).u64(44).u16(kVersionZip64).u16(kVersionZip64).u32(0).u32(0);
        record.u64(count).u64(count).u64(directorySize).u64(directoryOffset);
        record.u32(0x07064b50).u32(0).u64(recordOffset).u32(1); // the locator
        out_.append(record.bytes().data(), record.bytes().size());
    }
    const auto classic16 = [](std::uint64_t value) {
        return value >= kClassicMaxEntries ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(value);
    };
    const auto classic32 = [](std::uint64_t value) {
        return value >= kClassicLimit ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
    };
    LittleEndian end;
    end.u32(0x06054b50).u16(0).u16(0).u16(classic16(count)).u16(classic16(count));
    end.u32(classic32(directorySize)).u32(classic32(directoryOffset));
    end.u16(0);
    out_.append(end.bytes().data(), end.bytes().size());
    finished_ = true;
}

} // namespace word
