// The floor of any insertion run: inflate every part of every input once, then deflate one
// output package whose parts add up to a given inflated size. No XML is parsed; whatever an
// insertion program does beyond this is its own overhead.
//
// Usage: tessolvane-bench-floor OUTPUT OUTPUT_INFLATED_BYTES INPUT...
// Prints "inflated_input_bytes=N output_inflated_bytes=M" on standard output.

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "tessolvane-bench-floor: %s\n", message.c_str());
    std::exit(1);
}

// Inflates every entry of `path`; keeps the body and media parts (what an output is mostly made
// of) in `kept` until `wanted` bytes are kept. Returns the inflated size of the whole package.
std::uint64_t inflateAll(const std::string& path, std::vector<std::string>& kept, std::uint64_t& keptBytes,
                         std::uint64_t wanted)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        fail("cannot open " + path);
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0)
            fail("cannot read an entry of " + path);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file || zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            fail("cannot inflate an entry of " + path);
        zip_fclose(file);
        total += stat.size;
        const std::string name = stat.name;
        const bool outputLike = name == "word/document.xml" || name.rfind("word/media/", 0) == 0;
        if (outputLike && keptBytes < wanted) {
            keptBytes += bytes.size();
            kept.push_back(std::move(bytes));
        }
    }
    zip_discard(archive);
    return total;
}

void deflateOne(const std::string& path, const std::vector<std::string>& parts, std::uint64_t wanted)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        fail("cannot create " + path);
    std::uint64_t written = 0;
    for (std::size_t i = 0; written < wanted && !parts.empty(); ++i) {
        const std::string& part = parts[i % parts.size()];
        zip_source_t* source = zip_source_buffer(archive, part.data(), part.size(), 0);
        const std::string name = "part" + std::to_string(i);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, 0) : -1;
        if (index < 0 || zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 6) != 0)
            fail("cannot add a part to " + path);
        written += part.size();
    }
    if (zip_close(archive) != 0)
        fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        fail("usage: tessolvane-bench-floor OUTPUT OUTPUT_INFLATED_BYTES INPUT...");
    const std::string output = argv[1];
    const std::uint64_t wanted = std::strtoull(argv[2], nullptr, 10);
    std::vector<std::string> kept;
    std::uint64_t keptBytes = 0;
    std::uint64_t inflated = 0;
    for (int i = 3; i < argc; ++i)
        inflated += inflateAll(argv[i], kept, keptBytes, wanted);
    deflateOne(output, kept, wanted);
    std::printf("inflated_input_bytes=%llu output_inflated_bytes=%llu\n",
                static_cast<unsigned long long>(inflated), static_cast<unsigned long long>(wanted));
    return 0;
}
