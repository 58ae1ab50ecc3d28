#pragma once
// How the engine reads and writes a document of any format it knows: Office Open XML packages
// natively, plain text natively, every other format through the converter, if it has one.
// Shared by the instances of one launcher, so that what a run prepared serves all of them.

#include "word/DocumentConverter.h"
#include "word/PreparedRun.h"

#include "word/DocumentFormat.h"
#include "word/package/FileIdentity.h"
#include "word/package/Package.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace word {

class ReadAhead;

class DocumentOpener : public std::enable_shared_from_this<DocumentOpener> {
public:
    explicit DocumentOpener(std::shared_ptr<DocumentConverter> converter = nullptr);
    ~DocumentOpener();

    void setConverter(std::shared_ptr<DocumentConverter> converter);
    bool hasConverter() const { return converter_ != nullptr; }

    struct Opened {
        std::unique_ptr<Package> package;
        DocumentFormat format = DocumentFormat::OfficeOpenXml; // what the file holds
    };
    // Reads the document at `path`: a prepared conversion when the run has one for this file as
    // it is now, else converted on the spot when it needs the converter. The package's name in
    // messages is `path`. Throws WordError(WordError::Stage::Open, path, reason).
    Opened open(const std::string& path);

    // Reads `documents` ahead of their turn on `workers` threads, at most `window` of them
    // waiting; open() takes each from there when it is asked for the next of them. Replaces
    // an earlier read-ahead; no workers ends it. From then on, the documents' saves deflate
    // large parts on `workers` + 1 threads (saveThreads).
    void readAhead(std::vector<std::string> documents, unsigned workers, std::size_t window);
    unsigned saveThreads() const { return saveThreads_; }

    // Recognises the master and every document, and converts those that need the converter in
    // one batch. The conversions serve open() until the returned run ends.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents);
    // The threads prepare() recognises a long list of files on; one unless told.
    void setPreparingThreads(unsigned threads) { preparingThreads_ = threads < 1 ? 1 : threads; }

    // Writes `package` to `path` in `format`: a package natively, every other format through the
    // converter; the file is replaced atomically. Throws WordError(WordError::Stage::Save, path, reason), and the
    // file is then unchanged.
    void save(const Package& package, const std::string& path, SaveFormat format, const SaveOptions& options);

private:
    struct Prepared {
        std::optional<FileIdentity> identity; // of the file when it was converted
        DocumentFormat format = DocumentFormat::LegacyWord;
        std::shared_ptr<const ConvertedBatch> batch;
        std::size_t index = 0;
    };

    Opened openConverted(const std::string& path, DocumentFormat format);
    Opened openResult(const std::string& path, DocumentFormat format, const ConvertedBatch& batch, std::size_t index);
    void forget(const ConvertedBatch* batch);

    std::shared_ptr<DocumentConverter> converter_;
    std::map<std::string, Prepared> prepared_;
    std::unique_ptr<ReadAhead> readAhead_;
    unsigned saveThreads_ = 1;
    unsigned preparingThreads_ = 1;
};

} // namespace word
