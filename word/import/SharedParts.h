#pragma once
// Parsed side parts (style sheets, themes, font tables), shared read-only.
// Documents made from one template carry the same ones; a style sheet is often hundreds of
// kilobytes, and parsing it again for every document was most of the cost of an import. The
// parts seen last are kept, keyed by their bytes.

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace word::sharedparts {

// The XML in `bytes`, parsed (shared with earlier callers that passed the same bytes), or null
// when it is not well-formed. The bytes are kept, not copied, while the parse is.
std::shared_ptr<const pugi::xml_document> parse(const std::shared_ptr<const std::string>& bytes);

} // namespace word::sharedparts
