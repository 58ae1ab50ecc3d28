#pragma once
// The converter of the formats the engine does not read or write itself: LibreOffice, run
// headless as a separate process for each batch.
//
// Every run uses a profile folder of ours (never the user's), so it neither joins nor waits for
// a LibreOffice the user has open, nor another of our runs; its work (links to the inputs, the
// outputs, LibreOffice's own temporary files) lies in a private temporary folder that is removed
// at the end. A batch is one LibreOffice process for all its files; LibreOffice reports success
// even for a file it could not read, so a missing or empty output is that file's failure.

#include "word/DocumentConverter.h"

#include <chrono>
#include <memory>
#include <string>

namespace convert {

struct LibreOfficeSettings {
    // The program: "" finds soffice, then libreoffice, on the PATH.
    std::string program;
    // Where private temporary folders are made: "" for $TMPDIR, else /tmp.
    std::string temporaryRoot;
    // The profile folder: "" for a fresh one inside each private temporary folder.
    std::string profileFolder;
    // A conversion is ended, and its file fails, when LibreOffice reports no progress for this long.
    std::chrono::milliseconds quietLimit = std::chrono::minutes(2);
};

class LibreOfficeConverter : public word::DocumentConverter {
public:
    explicit LibreOfficeConverter(LibreOfficeSettings settings = {});
    ~LibreOfficeConverter() override;

    std::unique_ptr<word::ConvertedBatch> toDocx(const std::vector<word::ConversionInput>& inputs) override;
    std::string fromDocx(const std::string& packageBytes, word::SaveFormat format, const std::string& displayName) override;

    // The program that runs, or "" when there is none.
    std::string program() const;
    // The process group of the last LibreOffice started (0 before any): gone when a call returns.
    int lastProcessGroup() const { return lastProcessGroup_; }

private:
    class Batch;

    LibreOfficeSettings settings_;
    int lastProcessGroup_ = 0;
};

// The executable `name` in one of the PATH's folders, or "" when none.
std::string findOnPath(const std::string& name);

} // namespace convert
