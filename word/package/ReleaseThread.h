#pragma once
// Frees large objects on a thread of its own, so that the thread that is done with them goes on
// with its work: a batch's importing thread drops one read document after another.
//
// The thread is woken once `batch` objects wait, so that handing one over costs no switch of
// threads; at most twice that many wait, and beyond that the caller frees its object itself, so
// memory stays bounded however far the thread falls behind.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace word {

class ReleaseThread {
public:
    explicit ReleaseThread(std::size_t batch = 2);
    // Frees what still waits, then stops.
    ~ReleaseThread();

    ReleaseThread(const ReleaseThread&) = delete;
    ReleaseThread& operator=(const ReleaseThread&) = delete;

    // Takes the last reference to `object` to drop it on this thread, or drops it at once when
    // the backlog is full.
    void release(std::shared_ptr<const void> object);

private:
    void work();

    const std::size_t batch_;
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<std::shared_ptr<const void>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace word
