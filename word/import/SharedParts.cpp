#include "word/import/SharedParts.h"

#include "word/package/Package.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <utility>

namespace word::sharedparts {

namespace {

// A destination's style sheet, theme and font table, and those of the sources being imported and
// read ahead: the parts a run of imports meets over and over.
constexpr std::size_t kKept = 12;

struct Entry {
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const pugi::xml_document> document;
    // The part as it lay compressed in the first package it came from, when it came from one.
    std::optional<Package::StoredForm> stored;
};

std::mutex guard;
std::array<Entry, kKept> kept; // most recently used first

// The XML in `bytes`, parsed or found parsed; `stored` is kept with a new entry.
std::shared_ptr<const pugi::xml_document> parseBytes(const std::shared_ptr<const std::string>& bytes,
                                                     std::optional<Package::StoredForm> stored)
{
    if (!bytes)
        return nullptr;
    {
        const std::lock_guard<std::mutex> lock(guard);
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const Entry& entry) {
            return entry.document && (entry.bytes == bytes || *entry.bytes == *bytes);
        });
        if (found != kept.end()) {
            if (!found->stored)
                found->stored = std::move(stored);
            std::rotate(kept.begin(), found, found + 1);
            return kept[0].document;
        }
    }
    auto document = std::make_shared<pugi::xml_document>();
    if (!parseWellFormed(*document, bytes->data(), bytes->size(), kXmlParseOptions).empty())
        return nullptr;
    const std::lock_guard<std::mutex> lock(guard);
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    kept[0] = Entry{bytes, document, std::move(stored)};
    return document;
}

} // namespace

std::shared_ptr<const pugi::xml_document> parse(const Package& package, const std::string& part)
{
    // A part stored as one seen before is that part: it is neither inflated nor parsed again.
    std::optional<Package::StoredForm> stored;
    try {
        {
            // Compared where it lies: the usual case, with nothing copied.
            const std::lock_guard<std::mutex> lock(guard);
            const auto found = std::find_if(kept.begin(), kept.end(), [&](const Entry& entry) {
                return entry.document && entry.stored && package.isStoredAs(part, *entry.stored);
            });
            if (found != kept.end()) {
                std::rotate(kept.begin(), found, found + 1);
                return kept[0].document;
            }
        }
        stored = package.storedForm(part);
    } catch (const WordError&) {
        // Damaged there: inflating it below reports how.
    }
    return parseBytes(package.sharedBytes(part), std::move(stored));
}

void prepare(const Package& package, const std::string& part)
{
    try {
        parse(package, part);
    } catch (const WordError&) {
        // Reported by the import that reads the part.
    }
}

} // namespace word::sharedparts
