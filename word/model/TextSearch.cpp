#include "word/model/TextSearch.h"

#include "word/model/TextModel.h"
#include "word/model/Utf8.h"

namespace word::search {

char32_t fold(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals with the following small letter, with a shift around
        // U+0138 and U+0149 where the pairing starts on odd code points.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
        if (c == 0x178)
            return 0xFF;
        if (c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
            return (c % 2 == 0) ? c + 1 : c;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

namespace {

std::u32string folded(std::u32string text)
{
    for (char32_t& c : text)
        c = fold(c);
    return text;
}

} // namespace

std::optional<Match> findFrom(pugi::xml_node body, pugi::xml_node paragraph, std::size_t offset, const std::string& needle)
{
    const std::u32string wanted = folded(utf8::decode(needle));
    if (wanted.empty())
        return std::nullopt;
    for (pugi::xml_node p = paragraph; p; p = text::nextParagraph(p, body)) {
        const std::u32string haystack = folded(text::characters(p));
        if (offset <= haystack.size()) {
            const std::size_t at = haystack.find(wanted, offset);
            if (at != std::u32string::npos)
                return Match{p, at, at + wanted.size()};
        }
        offset = 0;
    }
    return std::nullopt;
}

} // namespace word::search
