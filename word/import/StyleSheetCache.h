#pragma once
// Parsed style sheets, shared read-only. Documents made from one template carry the same style
// sheet, often hundreds of kilobytes, and parsing it is most of the cost of an import; the
// sheets seen last are kept, keyed by their bytes.

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace word::stylesheets {

// The style sheet in `bytes`, parsed (shared with earlier callers that passed the same bytes),
// or null when it is not well-formed XML.
std::shared_ptr<const pugi::xml_document> parse(const std::string& bytes);

} // namespace word::stylesheets
