#pragma once
// Shared helpers of the engine's tests: where the fixture documents are, a private scratch
// folder per test, and the independent readers (python-docx, LibreOffice) run on our output.

#include <filesystem>
#include <string>
#include <vector>

namespace wordtest {

// A document made by tests/fixtures/word_make_fixtures.py.
std::string fixture(const std::string& name);

// A document made by tests/fixtures/formats_make_fixtures.py (every format a word processor
// opens, and files that only look like documents).
std::string formatsFixture(const std::string& name);

// A fresh folder for one test, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The document as python-docx reads it: one line per block ("P|style|text", "T|2x2|cells")
// then one per section ("S|landscape|15840x12240|nextPage"). Fails the test when python-docx cannot read it.
// With `runs`, paragraphs are given run by run with their formatting ("SE{b}").
std::vector<std::string> readWithPythonDocx(const std::string& document, bool runs = false);

// The lines of `lines` that start with `prefix`.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);
// The block lines of `lines` (paragraphs "P|" and tables "T|") in their order.
std::vector<std::string> blockLines(const std::vector<std::string>& lines);

// Converts the document to PDF with LibreOffice and returns each page's size as "WxH" in points,
// or an empty list when LibreOffice could not read the document.
std::vector<std::string> pdfPageSizes(const std::string& document, const ScratchFolder& scratch);
// The document's text as LibreOffice reads it ("" when it could not read it).
std::string textWithLibreOffice(const std::string& document, const ScratchFolder& scratch);

// The Open XML SDK validator's error descriptions for the document (empty when valid). Sets
// `available` to false when the validator is not installed.
std::vector<std::string> validatorErrors(const std::string& document, bool& available);

// The archive as Python's zipfile reads it: "name|size" per entry in directory order, then
// "checksums ok" when every entry's data matches its checksum (else the first bad name).
std::vector<std::string> readZipWithPython(const std::string& archive);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace wordtest
