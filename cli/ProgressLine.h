#pragma once
// The progress line of long runs on standard error: "[ 37/1000]  3% Inserting: name.docx".
// On a terminal the line is redrawn in place; otherwise (with --progress) each update is a line
// of its own, at most one per percent so that logs stay short.

#include <cstdio>
#include <string>

namespace cli {

class ProgressLine {
public:
    // Shows progress on `stream` when it is a terminal, or everywhere when `forced`.
    ProgressLine(std::FILE* stream, bool forced);

    void update(std::size_t done, std::size_t total, const std::string& what);
    // Ends the line drawn in place, so that later messages start on a line of their own.
    void finish();

private:
    std::FILE* stream_;
    bool enabled_;
    bool redrawInPlace_;
    int lastPercent_ = -1;
    bool lineOpen_ = false;
};

} // namespace cli
