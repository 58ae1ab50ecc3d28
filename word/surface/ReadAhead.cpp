#include "word/surface/ReadAhead.h"

#include "word/import/SharedParts.h"
#include "word/WordError.h"

namespace word {

namespace {

// What every import reads: the main part and its list part, parsed in the package; and the parts
// it takes its styles and fonts from, parsed into the parse that imports share (sharedparts), so
// that documents of one template are recognised here instead of on the importing thread. Those are
// not parsed in the package, where a parsed part is written out again from its tree when it is
// copied whole.
void readMainParts(const Package& package)
{
    const std::string main = package.mainDocumentPart();
    package.readXml(main);
    if (const std::string rels = Package::relationshipsPartName(main); package.hasPart(rels))
        package.sharedBytes(rels);
    if (const std::string numbering = package.relatedPart(main, reltype::Numbering); !numbering.empty()) {
        try {
            package.readXml(numbering);
        } catch (const WordError&) {
            // Reported by the import, which goes on without the document's lists.
        }
    }
    for (const char* type : {reltype::Styles, reltype::Theme, reltype::FontTable}) {
        if (const std::string part = package.relatedPart(main, type); !part.empty())
            sharedparts::prepare(package, part);
    }
}

} // namespace

ReadAhead::ReadAhead(std::vector<std::string> paths, unsigned workers, std::size_t window)
    : paths_(std::move(paths))
    , window_(window < 1 ? 1 : window)
    , slots_(paths_.size())
{
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

std::unique_ptr<Package> ReadAhead::take(const std::string& path)
{
    Slot slot;
    {
        std::unique_lock lock(mutex_);
        if (nextTaken_ >= paths_.size() || paths_[nextTaken_] != path)
            return nullptr;
        const std::size_t index = nextTaken_;
        changed_.wait(lock, [&] { return slots_[index].done; });
        slot = std::move(slots_[index]);
        ++nextTaken_;
    }
    changed_.notify_all();
    if (!slot.package || !slot.identity || FileIdentity::of(path) != slot.identity)
        return nullptr;
    return std::move(slot.package);
}

void ReadAhead::work()
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                return stopping_ || nextClaimed_ >= paths_.size() || nextClaimed_ < nextTaken_ + window_;
            });
            if (stopping_ || nextClaimed_ >= paths_.size())
                return;
            index = nextClaimed_++;
        }
        Slot slot = read(paths_[index]);
        {
            std::lock_guard lock(mutex_);
            slots_[index] = std::move(slot);
            slots_[index].done = true;
        }
        changed_.notify_all();
    }
}

ReadAhead::Slot ReadAhead::read(const std::string& path) const
{
    Slot slot;
    slot.identity = FileIdentity::of(path);
    try {
        std::unique_ptr<Package> package = Package::openFile(path);
        readMainParts(*package);
        package->releaseOn(releases_);
        slot.package = std::move(package);
    } catch (...) {
        // Left to the opener, which reads the file again and reports what is wrong with it.
    }
    return slot;
}

} // namespace word
