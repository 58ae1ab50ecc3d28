// The thread that frees what a batch is done with: everything handed to it is freed, on its own
// thread, by the time it stops; what would overfill its backlog is freed by the caller at once.

#include "word/package/ReleaseThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Objects whose deleter notes the thread that freed them.
class FreeingLog {
public:
    std::shared_ptr<const void> object(std::function<void()> whenFreed = {})
    {
        return std::shared_ptr<const void>(new int(0), [this, whenFreed](const void* p) {
            if (whenFreed)
                whenFreed();
            delete static_cast<const int*>(p);
            const std::lock_guard lock(mutex_);
            threads_.push_back(std::this_thread::get_id());
        });
    }
    std::vector<std::thread::id> threads() const
    {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};

TEST(ReleaseThread, FreesWhatItIsGivenOnItsOwnThreadByTheTimeItStops)
{
    FreeingLog log;
    {
        word::ReleaseThread releases(4);
        for (int i = 0; i < 3; ++i)
            releases.release(log.object());
        // Fewer than a batch: the thread has not been woken for them yet.
        EXPECT_TRUE(log.threads().empty());
    }
    const std::vector<std::thread::id> threads = log.threads();
    ASSERT_EQ(threads.size(), 3u);
    for (const std::thread::id& id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(ReleaseThread, TheCallerFreesWhatWouldOverfillTheBacklog)
{
    FreeingLog log;
    std::promise<void> busy;
    std::promise<void> goOn;
    std::shared_future<void> mayGoOn = goOn.get_future().share();
    {
        word::ReleaseThread releases(1);
        // The first object keeps the thread busy freeing it...
        releases.release(log.object([&] {
            busy.set_value();
            mayGoOn.wait();
        }));
        busy.get_future().wait();
        // ...while two more fill the backlog, and a third is freed here and now.
        releases.release(log.object());
        releases.release(log.object());
        releases.release(log.object());
        const std::vector<std::thread::id> early = log.threads();
        ASSERT_EQ(early.size(), 1u);
        EXPECT_EQ(early[0], std::this_thread::get_id());
        goOn.set_value();
    }
    EXPECT_EQ(log.threads().size(), 4u);
}

} // namespace
