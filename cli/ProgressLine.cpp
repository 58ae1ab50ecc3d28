#include "cli/ProgressLine.h"

#include <unistd.h>

namespace cli {

ProgressLine::ProgressLine(std::FILE* stream, bool forced)
    : stream_(stream)
    , redrawInPlace_(isatty(fileno(stream)) != 0)
{
    enabled_ = forced || redrawInPlace_;
}

void ProgressLine::update(std::size_t done, std::size_t total, const std::string& what)
{
    if (!enabled_ || total == 0)
        return;
    const int percent = static_cast<int>(done * 100 / total);
    if (!redrawInPlace_ && percent == lastPercent_)
        return;
    lastPercent_ = percent;
    const int width = static_cast<int>(std::to_string(total).size());
    if (redrawInPlace_)
        std::fprintf(stream_, "\r\033[K");
    std::fprintf(stream_, "[%*zu/%zu] %3d%% %s", width, done, total, percent, what.c_str());
    if (redrawInPlace_) {
        lineOpen_ = true;
    } else {
        std::fputc('\n', stream_);
    }
    std::fflush(stream_);
}

void ProgressLine::finish()
{
    if (lineOpen_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
        lineOpen_ = false;
    }
}

} // namespace cli
