#pragma once
// Parsing XML as strictly as the readers of our output do. pugixml is fast but lenient: it takes
// duplicate attributes, undeclared prefixes, invalid characters and bytes, several top-level
// elements, and writes them back out as they came, which a conforming reader refuses. Every part
// the engine parses goes through here, so that nothing it writes is less well-formed than XML
// with namespaces requires.

#include <pugixml.hpp>

#include <cstddef>
#include <string>

namespace word {

// Parses `size` bytes into `document` with pugixml's `options`, then checks what pugixml does
// not. Returns "" when the text is well-formed XML with namespaces, else what is wrong (and
// `document` holds an unspecified tree). A declaration that names another encoding is made to
// name UTF-8, the encoding the tree is written in.
std::string parseWellFormed(pugi::xml_document& document, const char* data, std::size_t size,
                            unsigned options = pugi::parse_default);

} // namespace word
