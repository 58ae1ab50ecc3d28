#pragma once
// Parsed side parts (style sheets, themes, font tables), shared read-only.
// Documents made from one template carry the same ones; a style sheet is often hundreds of
// kilobytes, and parsing it again for every document was most of the cost of an import. The
// parts seen last are kept, known by their stored (compressed) form or by their bytes.

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace word {
class Package;
}

namespace word::sharedparts {

// `part` of `package`, parsed (shared with earlier callers that passed the same part), or null
// when it is not well-formed. A part that lies in its archive as one parsed before lay in its own
// is known by that, without inflating it; other parts are compared by their bytes, which are kept,
// not copied, while the parse is. Throws WordError when the part cannot be read.
std::shared_ptr<const pugi::xml_document> parse(const Package& package, const std::string& part);

// Parses `part` of `package` ahead of its import (on a thread that reads documents ahead), so
// that the import finds it parsed. What cannot be read is left for the import to report.
void prepare(const Package& package, const std::string& part);

// What `make(document)` works out from a shared part (a null one included), worked out once for
// each of the last few parts asked about: documents of one template ask for the same.
template <class Made, class Make>
std::shared_ptr<const Made> madeOnce(const std::shared_ptr<const pugi::xml_document>& document, Make&& make)
{
    static std::mutex guard;
    // A source's part and a destination's, most recently used first.
    static std::array<std::pair<std::shared_ptr<const pugi::xml_document>, std::shared_ptr<const Made>>, 2> kept;
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (auto& entry : kept) {
            if (entry.second && entry.first == document) {
                std::swap(entry, kept[0]);
                return kept[0].second;
            }
        }
    }
    std::shared_ptr<const Made> made = std::make_shared<const Made>(make(document));
    const std::lock_guard<std::mutex> lock(guard);
    kept[1] = std::move(kept[0]);
    kept[0] = {document, made};
    return made;
}

} // namespace word::sharedparts
