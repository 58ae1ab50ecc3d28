#pragma once
// Reads the documents of a batch ahead of their turn, on worker threads: each file is read,
// inflated and its main part parsed into a package of its own, which is handed over when the
// batch opens that document, in list order. At most `window` packages wait at a time, so memory
// stays bounded. A package passes from its worker to the opener once and is never shared.
//
// The packages handed over are freed, when their user drops them, on a thread of their own.
//
// What a worker cannot open is left to the opener, which reads the file itself and reports the
// fault as usual; a file that changed after its worker read it is read again.

#include "word/package/FileIdentity.h"
#include "word/package/Package.h"
#include "word/package/ReleaseThread.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace word {

class ReadAhead {
public:
    ReadAhead(std::vector<std::string> paths, unsigned workers, std::size_t window);
    // Stops the workers; packages not taken are dropped.
    ~ReadAhead();

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The package read for `path` when `path` is the batch's next document and its worker
    // opened it; else null, and the caller opens it itself.
    std::unique_ptr<Package> take(const std::string& path);

private:
    struct Slot {
        bool done = false;
        std::optional<FileIdentity> identity; // of the file as its worker read it
        std::unique_ptr<Package> package;
    };

    void work();
    Slot read(const std::string& path) const;

    const std::vector<std::string> paths_;
    const std::size_t window_;
    std::vector<Slot> slots_;
    std::size_t nextClaimed_ = 0;
    std::size_t nextTaken_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<ReleaseThread> releases_ = std::make_shared<ReleaseThread>();
    std::vector<std::thread> workers_;
};

} // namespace word
