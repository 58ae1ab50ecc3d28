#include "ZipArchive.h"

#include "WordError.h"

#include <zip.h>

#include <algorithm>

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

// Fixed time stamp so that saving the same content twice gives the same bytes.
constexpr time_t kEntryTime = 315532800; // 1980-01-01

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
        throw WordError("open", displayName_, "out of memory");
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        const int code = zip_error_code_zip(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        throw WordError("open", displayName_, describeOpenFailure(code));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            zip_discard(archive_);
            throw WordError("open", displayName_, "the package is damaged (an entry cannot be read)");
        }
        ZipEntry entry;
        entry.name = st.name ? st.name : "";
        entry.index = static_cast<std::uint64_t>(i);
        entry.compressedSize = st.comp_size;
        entry.declaredSize = st.size;
        entry.method = st.comp_method;
        entries_.push_back(std::move(entry));
    }
}

ZipReader::~ZipReader()
{
    if (archive_)
        zip_discard(archive_);
}

std::string ZipReader::read(const ZipEntry& entry, std::uint64_t maxBytes, std::uint64_t maxRatio) const
{
    const std::uint64_t ratioLimit = std::max(ZipReader::kRatioFloor, entry.compressedSize * maxRatio);
    const std::uint64_t limit = std::min(maxBytes, ratioLimit);
    auto tooLarge = [&] {
        return WordError("open", displayName_,
                         "the part " + entry.name + " inflates beyond the allowed size (" + std::to_string(limit)
                             + " bytes); the package may be a decompression bomb");
    };
    if (entry.declaredSize > limit)
        throw tooLarge();

    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            throw WordError("open", displayName_, "the part " + entry.name + " uses an unsupported compression or encryption");
        throw WordError("open", displayName_, "the package is damaged (" + zipErrorText(code) + " in " + entry.name + ")");
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.declaredSize, limit)));
    char chunk[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            throw WordError("open", displayName_, "the package is damaged (" + zipErrorText(code) + " in " + entry.name + ")");
        }
        if (got == 0)
            break;
        if (data.size() + static_cast<std::uint64_t>(got) > limit) {
            zip_fclose(file);
            throw tooLarge();
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    const int closed = zip_fclose(file);
    if (closed != 0)
        throw WordError("open", displayName_, "the package is damaged (" + zipErrorText(closed) + " in " + entry.name + ")");
    return data;
}

ZipWriter::ZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer_)
        archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive_) {
        if (buffer_)
            zip_source_free(buffer_);
        throw WordError("save", "package", "cannot create a ZIP archive in memory");
    }
    zip_source_keep(buffer_);
}

ZipWriter::~ZipWriter()
{
    if (archive_)
        zip_discard(archive_);
    if (buffer_)
        zip_source_free(buffer_);
}

void ZipWriter::fail(const std::string& what) const
{
    throw WordError("save", what, zip_strerror(archive_));
}

void ZipWriter::add(const std::string& name, const std::string& data, int level)
{
    zip_source_t* source = zip_source_buffer(archive_, data.data(), data.size(), 0);
    if (!source)
        fail(name);
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        fail(name);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Level 0 stores the part as it is (for temporary documents that are read again at once).
    const zip_int32_t method = level <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive_, i, method, static_cast<zip_uint32_t>(std::clamp(level, 0, 9))) != 0)
        fail(name);
    zip_file_set_mtime(archive_, i, kEntryTime, 0);
}

void ZipWriter::copyRaw(const std::string& name, const ZipReader& source, const ZipEntry& entry)
{
    zip_source_t* raw = zip_source_zip(archive_, source.handle(), entry.index, ZIP_FL_COMPRESSED, 0, -1);
    if (!raw)
        fail(name);
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), raw, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(raw);
        fail(name);
    }
    // Keeping the entry's own method lets libzip write the compressed data as it is.
    const auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive_, i, entry.method, 0);
    zip_file_set_mtime(archive_, i, kEntryTime, 0);
}

std::string ZipWriter::finish()
{
    std::string bytes;
    finish([&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

void ZipWriter::finish(const std::function<void(const char* data, std::size_t size)>& put)
{
    if (zip_close(archive_) != 0)
        fail("package");
    archive_ = nullptr;
    if (zip_source_open(buffer_) != 0)
        throw WordError("save", "package", "cannot read the archive back from memory");
    std::vector<char> chunk(1 << 20);
    try {
        for (;;) {
            const zip_int64_t got = zip_source_read(buffer_, chunk.data(), chunk.size());
            if (got < 0)
                throw WordError("save", "package", "cannot read the archive back from memory");
            if (got == 0)
                break;
            put(chunk.data(), static_cast<std::size_t>(got));
        }
    } catch (...) {
        zip_source_close(buffer_);
        throw;
    }
    zip_source_close(buffer_);
}

} // namespace word
