#include "word/import/IdCounter.h"

#include "word/WordError.h"

#include <charconv>
#include <cstring>

namespace word {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool parseDecimal(const char* text, long long& value)
{
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}

IdCounter::IdCounter(long long lowest)
    : lowest_(lowest)
    , largest_(lowest - 1)
{
}

void IdCounter::noteUsed(const char* text)
{
    long long value = 0;
    if (!parseDecimal(text, value) || value < lowest_ || value > kLargest)
        return;
    used_.insert(value);
    if (value > largest_)
        largest_ = value;
}

long long IdCounter::next()
{
    if (largest_ < kLargest) {
        used_.insert(++largest_);
        return largest_;
    }
    long long candidate = lowest_;
    for (auto at = used_.lower_bound(lowest_); at != used_.end() && *at == candidate; ++at)
        ++candidate;
    if (candidate > kLargest)
        throw WordError(WordError::Stage::Paste, "the master", "every identifier of one kind is taken");
    used_.insert(candidate);
    return candidate;
}

} // namespace word
