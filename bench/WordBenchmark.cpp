// Open, copy, paste and save on generated documents, beside the floor that no engine can beat:
// inflating every part, parsing the main part and deflating every part again.

#include "GeneratedDocuments.h"

#include "word/package/Package.h"
#include "word/package/ZipArchive.h"
#include "word/surface/EngineDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <map>
#include <memory>

namespace {

using wordbench::generateDocument;

// Generated once per size: generating is not what is measured.
const std::shared_ptr<const std::string>& document(std::size_t textBytes, std::size_t pictures)
{
    static std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const std::string>> cache;
    auto& slot = cache[{textBytes, pictures}];
    if (!slot)
        slot = std::make_shared<const std::string>(generateDocument(textBytes, pictures));
    return slot;
}

void setCounters(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Floor(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        word::ZipReader zip(bytes, "floor");
        std::size_t out = 0;
        for (const word::ZipEntry& entry : zip.entries()) {
            std::string data = zip.read(entry, 1ull << 31, 100000);
            if (entry.name == "word/document.xml") {
                pugi::xml_document doc;
                doc.load_buffer(data.data(), data.size());
                benchmark::DoNotOptimize(doc.first_child());
            }
            uLongf size = compressBound(data.size());
            std::string packed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 6);
            out += size;
        }
        benchmark::DoNotOptimize(out);
    }
    setCounters(state, bytes->size());
}

void BM_Open(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        auto package = word::Package::openBytes(bytes, "bench");
        benchmark::DoNotOptimize(&package->readXml(package->mainDocumentPart()));
    }
    setCounters(state, bytes->size());
}

// Saving a document whose main part changed: that part is serialised and deflated, the rest
// (pictures) copied as compressed.
void BM_SaveChanged(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    auto package = word::Package::openBytes(bytes, "bench");
    package->xml(package->mainDocumentPart());
    for (auto _ : state)
        benchmark::DoNotOptimize(package->saveBytes().size());
    setCounters(state, bytes->size());
}

void BM_SaveChangedFast(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    auto package = word::Package::openBytes(bytes, "bench");
    package->xml(package->mainDocumentPart());
    word::SaveOptions fast;
    fast.compressionLevel = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(package->saveBytes(fast).size());
    setCounters(state, bytes->size());
}

void BM_SaveUntouched(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    auto package = word::Package::openBytes(bytes, "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(package->saveBytes().size());
    setCounters(state, bytes->size());
}

// Copy of a changed document: serialised at the fast level for the clipboard.
void BM_CopyChanged(benchmark::State& state)
{
    const auto& bytes = document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    word::InMemoryClipboard clipboard;
    word::EngineDocument doc(word::Package::openBytes(bytes, "bench"), "", "bench", clipboard);
    doc.endKey(word::UnitStory, 0);
    doc.insertBreak(word::BreakPage);
    for (auto _ : state) {
        doc.copyToClipboard();
        benchmark::DoNotOptimize(clipboard.content()->fragmentPackage->size());
    }
    setCounters(state, bytes->size());
}

// Pastes of one fragment into one master, after its marker, one after the other, as the
// command line does: the time of one paste must follow the fragment's size, not the master's.
void BM_Paste(benchmark::State& state)
{
    const auto& master = document(static_cast<std::size_t>(state.range(0)), 0);
    const auto& fragment = document(static_cast<std::size_t>(state.range(1)), static_cast<std::size_t>(state.range(2)));
    word::InMemoryClipboard clipboard;
    clipboard.setContent(word::ClipboardContent{fragment, "", ""});
    word::EngineDocument doc(word::Package::openBytes(master, "master"), "", "master", clipboard);
    doc.find(wordbench::Marker);
    doc.moveRight(word::UnitCharacter, 1);
    doc.paste("Paste"); // the first paste sets up the importer: BM_FirstPaste measures it
    for (auto _ : state)
        doc.paste("Paste");
    setCounters(state, fragment->size());
}

// The one-time cost of a master: opening it, finding the marker and the first paste, which
// scans the master for the identifiers in use.
void BM_FirstPaste(benchmark::State& state)
{
    const auto& master = document(static_cast<std::size_t>(state.range(0)), 0);
    const auto& fragment = document(static_cast<std::size_t>(state.range(1)), static_cast<std::size_t>(state.range(2)));
    word::InMemoryClipboard clipboard;
    clipboard.setContent(word::ClipboardContent{fragment, "", ""});
    for (auto _ : state) {
        word::EngineDocument doc(word::Package::openBytes(master, "master"), "", "master", clipboard);
        doc.find(wordbench::Marker);
        doc.moveRight(word::UnitCharacter, 1);
        doc.paste("Paste");
    }
}

constexpr std::int64_t KB = 1000;
constexpr std::int64_t MB = 1000 * 1000;

void sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t text : {10 * KB, MB, 20 * MB})
        b->Args({text, 0});
    b->Args({10 * KB, 300});
    b->Unit(benchmark::kMillisecond);
}

void pasteSizes(benchmark::internal::Benchmark* b)
{
    // master text, fragment text, fragment pictures
    for (std::int64_t master : {10 * KB, 20 * MB}) {
        b->Args({master, 10 * KB, 0});
        b->Args({master, MB, 0});
        b->Args({master, 10 * KB, 100});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_SaveChanged)->Apply(sizes);
BENCHMARK(BM_SaveChangedFast)->Apply(sizes);
BENCHMARK(BM_SaveUntouched)->Apply(sizes);
BENCHMARK(BM_CopyChanged)->Apply(sizes);
BENCHMARK(BM_Paste)->Apply(pasteSizes)->Iterations(50);
BENCHMARK(BM_FirstPaste)->Apply(pasteSizes)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
