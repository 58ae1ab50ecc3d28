#pragma once
// Find with the word processor's default settings: letter case ignored, text matched across runs
// inside one paragraph but never across a paragraph mark, the body searched in reading order
// (table cells included) from a position on, no wrapping.

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace word::search {

struct Match {
    pugi::xml_node paragraph;
    std::size_t start = 0; // character offsets in the paragraph
    std::size_t end = 0;
};

// The first occurrence of `needle` (UTF-8) at or after character `offset` of `paragraph`, then in
// the paragraphs after it. Nothing for an empty needle.
std::optional<Match> findFrom(pugi::xml_node body, pugi::xml_node paragraph, std::size_t offset, const std::string& needle);

// Simple case folding (Latin, Greek and Cyrillic letters); other characters unchanged.
char32_t fold(char32_t c);

} // namespace word::search
