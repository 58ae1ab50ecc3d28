#include "word/package/TextDecoding.h"

#include "word/model/Utf8.h"

#include <array>

namespace word {

namespace {

// Windows-1252's characters for 0x80 to 0x9F. The five bytes it leaves undefined decode to the
// control characters of the same value, as the system's own conversion does.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isAllowedCharacter(char32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF; // not characters at all, and not allowed in XML
}

enum class Outcome { Text, NotText, CutShort };

// Decodes well-formed UTF-8 into `out` (when given). CutShort: a sequence is cut by the end.
Outcome decodeUtf8(std::string_view bytes, std::string* out)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return Outcome::NotText;
        }
        if (i + length > bytes.size()) {
            for (std::size_t k = i + 1; k < bytes.size(); ++k) {
                if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80)
                    return Outcome::NotText;
            }
            return Outcome::CutShort;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return Outcome::NotText;
            c = (c << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !isAllowedCharacter(c))
            return Outcome::NotText;
        if (out)
            out->append(bytes.substr(i, length));
        i += length;
    }
    return Outcome::Text;
}

Outcome decodeUtf16(std::string_view bytes, bool bigEndian, std::string* out)
{
    auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        char32_t c = unit(i);
        i += 2;
        if (c >= 0xDC00 && c <= 0xDFFF)
            return Outcome::NotText;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= bytes.size())
                return Outcome::CutShort;
            const char32_t low = unit(i);
            if (low < 0xDC00 || low > 0xDFFF)
                return Outcome::NotText;
            i += 2;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        if (!isAllowedCharacter(c))
            return Outcome::NotText;
        if (out)
            utf8::append(*out, c);
    }
    return i < bytes.size() ? Outcome::CutShort : Outcome::Text;
}

Outcome decodeWindows1252(std::string_view bytes, std::string* out)
{
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char32_t c = b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char32_t(b);
        if (!isAllowedCharacter(c))
            return Outcome::NotText;
        if (out)
            utf8::append(*out, c);
    }
    return Outcome::Text;
}

// Decodes by the rule of the header; `out` may be null to check only.
std::optional<TextEncoding> decode(std::string_view bytes, bool wholeFile, std::string* out)
{
    auto accepted = [&](Outcome outcome) { return outcome == Outcome::Text || (outcome == Outcome::CutShort && !wholeFile); };
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return accepted(decodeUtf16(bytes.substr(2), false, out)) ? std::optional(TextEncoding::Utf16LittleEndian) : std::nullopt;
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return accepted(decodeUtf16(bytes.substr(2), true, out)) ? std::optional(TextEncoding::Utf16BigEndian) : std::nullopt;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return accepted(decodeUtf8(bytes.substr(3), out)) ? std::optional(TextEncoding::Utf8) : std::nullopt;
    const Outcome asUtf8 = decodeUtf8(bytes, nullptr);
    if (accepted(asUtf8)) {
        if (out)
            decodeUtf8(bytes, out);
        return TextEncoding::Utf8;
    }
    if (out)
        out->clear();
    return accepted(decodeWindows1252(bytes, out)) ? std::optional(TextEncoding::Windows1252) : std::nullopt;
}

} // namespace

std::optional<DecodedText> decodeText(std::string_view bytes)
{
    DecodedText text;
    const std::optional<TextEncoding> encoding = decode(bytes, true, &text.utf8);
    if (!encoding)
        return std::nullopt;
    text.encoding = *encoding;
    return text;
}

bool looksLikeText(std::string_view head, bool wholeFile)
{
    return decode(head, wholeFile, nullptr).has_value();
}

} // namespace word
