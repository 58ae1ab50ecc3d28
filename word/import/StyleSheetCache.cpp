#include "word/import/StyleSheetCache.h"

#include "word/package/Package.h"
#include "word/package/WellFormedXml.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace word::stylesheets {

namespace {

// A source's and a destination's sheet: the two a run of imports meets over and over.
constexpr std::size_t kKept = 2;

struct Entry {
    std::string bytes;
    std::shared_ptr<const pugi::xml_document> document;
};

std::mutex guard;
std::array<Entry, kKept> kept; // most recently used first

} // namespace

std::shared_ptr<const pugi::xml_document> parse(const std::string& bytes)
{
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].document && kept[i].bytes == bytes) {
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return kept[0].document;
            }
        }
    }
    auto document = std::make_shared<pugi::xml_document>();
    if (!parseWellFormed(*document, bytes.data(), bytes.size(), kXmlParseOptions).empty())
        return nullptr;
    const std::lock_guard<std::mutex> lock(guard);
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    kept[0] = Entry{bytes, document};
    return document;
}

} // namespace word::stylesheets
