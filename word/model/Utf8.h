#pragma once
// UTF-8 to code points and back. Invalid bytes decode to U+FFFD, so any input gives an answer.

#include <string>
#include <string_view>

namespace word::utf8 {

std::u32string decode(std::string_view text);
// How many code points decode() gives for `text`, without making them.
std::size_t count(std::string_view text);
std::string encode(std::u32string_view text);
void append(std::string& out, char32_t c);

} // namespace word::utf8
