#pragma once
// Packages for the benchmarks, generated in memory: a given amount of paragraph text (about 100
// characters a paragraph, a marker paragraph first) and a given number of pictures (random
// bytes, so that they do not compress, each referenced by an inline drawing).

#include <cstddef>
#include <string>

namespace wordbench {

inline constexpr const char* Marker = "[[INSERT]]";

// The bytes of a .docx package.
std::string generateDocument(std::size_t textBytes, std::size_t pictures, std::size_t pictureBytes = 20000);

} // namespace wordbench
