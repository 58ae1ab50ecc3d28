#include "files/FileNames.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace tessolvane::files {

namespace {

// Letter case is folded with the C.UTF-8 locale's tables (always installed with the C library),
// whatever locale the program runs in, so that the order never depends on the environment.
locale_t unicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// The simple case folding of one character: to upper case and back to lower case, which also
// joins forms such as final sigma and long s with their plain letters.
char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    const locale_t locale = unicodeLocale();
    if (!locale)
        return c;
    const auto wide = static_cast<wint_t>(c);
    return static_cast<char32_t>(towlower_l(towupper_l(wide, locale), locale));
}

bool wildcardMatch(const std::u32string& name, const std::u32string& pattern)
{
    // Iterative matcher with single-star backtracking: linear for the patterns used here.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || folded(pattern[p]) == folded(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::u32string::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

std::optional<std::u32string> decodeName(const std::string& name)
{
    std::u32string characters;
    characters.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            characters.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > name.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        characters.push_back(c);
        i += length;
    }
    return characters;
}

bool HasOddCharacters(const std::string& name)
{
    const std::optional<std::u32string> characters = decodeName(name);
    if (!characters)
        return true;
    return std::any_of(characters->begin(), characters->end(),
                       [](char32_t c) { return c < 32 || (c >= 127 && c <= 159) || c == U'?'; });
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::optional<std::u32string> left = decodeName(a);
    const std::optional<std::u32string> right = decodeName(b);
    if (!left || !right)
        return left ? true : right ? false : a < b;
    const auto differing = std::mismatch(left->begin(), left->end(), right->begin(), right->end(),
                                         [](char32_t x, char32_t y) { return folded(x) == folded(y); });
    if (differing.first != left->end() && differing.second != right->end())
        return folded(*differing.first) < folded(*differing.second);
    if (left->size() != right->size())
        return left->size() < right->size();
    return *left < *right;
}

bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    if (pattern == "*.*")
        return true;
    const std::optional<std::u32string> characters = decodeName(name);
    const std::optional<std::u32string> wildcards = decodeName(pattern);
    return characters && wildcards && wildcardMatch(*characters, *wildcards);
}

} // namespace tessolvane::files
