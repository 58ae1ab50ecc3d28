#include "word/import/SharedParts.h"

#include "word/package/Package.h"
#include "word/package/WellFormedXml.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace word::sharedparts {

namespace {

// A source's and a destination's style sheet, theme and font table: the parts a run of imports
// meets over and over.
constexpr std::size_t kKept = 6;

struct Entry {
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const pugi::xml_document> document;
};

std::mutex guard;
std::array<Entry, kKept> kept; // most recently used first

bool sameBytes(const std::shared_ptr<const std::string>& kept, const std::shared_ptr<const std::string>& wanted)
{
    return kept == wanted || (kept && *kept == *wanted);
}

} // namespace

std::shared_ptr<const pugi::xml_document> parse(const std::shared_ptr<const std::string>& bytes)
{
    if (!bytes)
        return nullptr;
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].document && sameBytes(kept[i].bytes, bytes)) {
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return kept[0].document;
            }
        }
    }
    auto document = std::make_shared<pugi::xml_document>();
    if (!parseWellFormed(*document, bytes->data(), bytes->size(), kXmlParseOptions).empty())
        return nullptr;
    const std::lock_guard<std::mutex> lock(guard);
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    kept[0] = Entry{bytes, document};
    return document;
}

} // namespace word::sharedparts
