#include "word/surface/DocumentOpener.h"

#include "word/package/AtomicFile.h"
#include "word/package/FormatSniffer.h"
#include "word/package/PackageImpl.h"
#include "word/package/PlainTextDocument.h"
#include "word/surface/ReadAhead.h"
#include "word/WordError.h"

#include <algorithm>
#include <exception>
#include <set>
#include <thread>

namespace word {

namespace {

bool startsLikeZip(const std::string& path)
{
    std::uint64_t size = 0;
    const std::string head = readFileHead(path, 4, size);
    return head == std::string("PK\x03\x04", 4) || head == std::string("PK\x05\x06", 4);
}

// What the file is and whether the engine can read it; a reason for those it cannot.
struct Judgement {
    DocumentFormat format = DocumentFormat::NotADocument;
    std::string failure;
};

Judgement judge(const std::string& path)
{
    try {
        const Recognition recognition = recognizeFile(path);
        return Judgement{recognition.format, recognition.reason};
    } catch (const WordError& e) {
        return Judgement{DocumentFormat::NotADocument, e.reason()};
    }
}

// Below this many files, recognising them takes less than starting a thread.
constexpr std::size_t kItemsWorthAThread = 32;

} // namespace

DocumentOpener::DocumentOpener(std::shared_ptr<DocumentConverter> converter)
    : converter_(std::move(converter))
{
}

DocumentOpener::~DocumentOpener() = default;

void DocumentOpener::setConverter(std::shared_ptr<DocumentConverter> converter)
{
    converter_ = std::move(converter);
}

DocumentOpener::Opened DocumentOpener::open(const std::string& path)
{
    if (const auto found = prepared_.find(path); found != prepared_.end()) {
        const Prepared& prepared = found->second;
        if (FileIdentity::of(path) == prepared.identity)
            return openResult(path, prepared.format, *prepared.batch, prepared.index);
    }
    if (readAhead_) {
        if (std::unique_ptr<Package> package = readAhead_->take(path))
            return Opened{std::move(package), DocumentFormat::OfficeOpenXml};
    }
    if (startsLikeZip(path)) {
        // The usual case costs one read: a package opens natively, and only a package that the
        // engine refuses is looked at again, in case the converter reads it (Strict, OpenDocument).
        try {
            return Opened{Package::openFile(path), DocumentFormat::OfficeOpenXml};
        } catch (const WordError&) {
            const Recognition recognition = recognizeFile(path);
            if (!needsConverter(recognition.format))
                throw;
            return openConverted(path, recognition.format);
        }
    }
    const Recognition recognition = recognizeFile(path);
    switch (recognition.format) {
    case DocumentFormat::OfficeOpenXml:
        return Opened{Package::openFile(path), recognition.format};
    case DocumentFormat::PlainText:
        return Opened{openPlainTextFile(path), recognition.format};
    default:
        if (needsConverter(recognition.format))
            return openConverted(path, recognition.format);
        throw WordError(WordError::Stage::Open, path, recognition.reason);
    }
}

void DocumentOpener::readAhead(std::vector<std::string> documents, unsigned workers, std::size_t window)
{
    readAhead_.reset();
    saveThreads_ = workers + 1;
    if (workers > 0)
        readAhead_ = std::make_unique<ReadAhead>(std::move(documents), workers, window);
}

DocumentOpener::Opened DocumentOpener::openConverted(const std::string& path, DocumentFormat format)
{
    if (!converter_)
        throw WordError(WordError::Stage::Open, path, converterMissingReason(format));
    const std::unique_ptr<ConvertedBatch> batch = converter_->toDocx({ConversionInput{path, format}});
    return openResult(path, format, *batch, 0);
}

DocumentOpener::Opened DocumentOpener::openResult(const std::string& path, DocumentFormat format,
                                                  const ConvertedBatch& batch, std::size_t index)
{
    const ConversionResult& result = batch.results().at(index);
    if (!result.failure.empty())
        throw WordError(WordError::Stage::Open, path, result.failure);
    // Read into memory, never left in the converted file: that file goes when the batch does,
    // while the document's parts may still be needed by a later save.
    const OpenLimits limits;
    std::string bytes;
    try {
        bytes = readWholeFile(result.docxPath, limits.maxTotalInflatedBytes);
    } catch (const WordError& e) {
        throw WordError(WordError::Stage::Open, path, "the converted document cannot be read: " + e.reason());
    }
    return Opened{Package::openBytes(std::move(bytes), path, limits), format};
}

PreparedRun DocumentOpener::prepare(const std::string& masterPath, const std::vector<std::string>& documents)
{
    struct Item {
        std::string path;
        bool master = false;
        Judgement judgement;
        std::optional<FileIdentity> identity;
        std::size_t batchIndex = 0;
        bool converted = false;
    };
    std::vector<Item> items;
    std::set<std::string> seen;
    auto add = [&](const std::string& path, bool master) {
        if (path.empty() || (!master && !seen.insert(path).second))
            return;
        Item item;
        item.path = path;
        item.master = master;
        items.push_back(std::move(item));
    };
    add(masterPath, true);
    for (const std::string& document : documents)
        add(document, false);
    // Each file's head is read and recognised on its own: the items are shared out among the
    // threads, each taking every n-th.
    const std::size_t helpers = std::min<std::size_t>(preparingThreads_ - 1, items.size() / kItemsWorthAThread);
    std::vector<std::exception_ptr> faults(helpers + 1);
    auto recognise = [&](std::size_t first) {
        try {
            for (std::size_t i = first; i < items.size(); i += helpers + 1) {
                items[i].identity = FileIdentity::of(items[i].path);
                items[i].judgement = judge(items[i].path);
            }
        } catch (...) {
            faults[first] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t <= helpers; ++t)
        threads.emplace_back(recognise, t);
    recognise(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& fault : faults) {
        if (fault)
            std::rethrow_exception(fault);
    }

    std::vector<ConversionInput> inputs;
    std::map<std::string, std::size_t> inBatch;
    for (Item& item : items) {
        Judgement& judgement = item.judgement;
        if (!judgement.failure.empty())
            continue;
        std::string refusal;
        if (item.master && !writeBackFormat(judgement.format, &refusal)) {
            judgement.failure = refusal;
            continue;
        }
        if (!needsConverter(judgement.format))
            continue;
        if (!converter_) {
            judgement.failure = converterMissingReason(judgement.format);
            continue;
        }
        const auto [at, added] = inBatch.emplace(item.path, inputs.size());
        if (added)
            inputs.push_back(ConversionInput{item.path, judgement.format});
        item.batchIndex = at->second;
        item.converted = true;
    }

    std::shared_ptr<const ConvertedBatch> batch;
    if (!inputs.empty())
        batch = converter_->toDocx(inputs);
    std::vector<DocumentFailure> failures;
    for (const Item& item : items) {
        std::string failure = item.judgement.failure;
        if (item.converted) {
            prepared_[item.path] = Prepared{item.identity, item.judgement.format, batch, item.batchIndex};
            failure = batch->results().at(item.batchIndex).failure;
        }
        if (!failure.empty())
            failures.push_back(DocumentFailure{item.path, failure, item.master});
    }
    if (!batch)
        return PreparedRun(std::move(failures), nullptr);
    std::weak_ptr<DocumentOpener> self = weak_from_this();
    return PreparedRun(std::move(failures), [self, batch]() {
        if (const std::shared_ptr<DocumentOpener> opener = self.lock())
            opener->forget(batch.get());
    });
}

void DocumentOpener::forget(const ConvertedBatch* batch)
{
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (it->second.batch.get() == batch)
            it = prepared_.erase(it);
        else
            ++it;
    }
}

void DocumentOpener::save(const Package& package, const std::string& path, SaveFormat format, const SaveOptions& options)
{
    if (format == SaveFormat::Docx) {
        package.saveFile(path, options);
        return;
    }
    const std::string what = "writing a ." + usualExtension(format) + " file";
    if (!converter_)
        throw WordError(WordError::Stage::Save, path, what + " goes through LibreOffice; " + converterMissingAdvice());
    if (isReadOnlyFile(path))
        throw WordError(WordError::Stage::Save, path, "the file is read-only; nothing was written");
    // Before the conversion, which takes a while: a file changed already is not worth it.
    if (options.unchangedSince && FileIdentity::of(path) != options.unchangedSince)
        throw changedSinceReadError(path);
    SaveOptions packageOptions = options;
    packageOptions.compressionLevel = 1; // read once by the converter, then dropped
    const std::string converted = converter_->fromDocx(package.saveBytes(packageOptions), format, path);
    writeFileAtomically(
        path, [&](ByteOutput& out) { out.append(converted.data(), converted.size()); }, options.write, options.durability,
        options.unchangedSince);
}

} // namespace word
