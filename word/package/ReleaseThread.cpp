#include "word/package/ReleaseThread.h"

#include <utility>

namespace word {

ReleaseThread::ReleaseThread(std::size_t batch)
    : batch_(batch < 1 ? 1 : batch)
    , thread_([this] { work(); })
{
}

ReleaseThread::~ReleaseThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_one();
    thread_.join();
}

void ReleaseThread::release(std::shared_ptr<const void> object)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= 2 * batch_)
            return; // `object` is dropped here, by the caller's thread
        queue_.push_back(std::move(object));
        wake = queue_.size() == batch_;
    }
    if (wake)
        waiting_.notify_one();
}

void ReleaseThread::work()
{
    for (;;) {
        std::deque<std::shared_ptr<const void>> taken;
        {
            std::unique_lock lock(mutex_);
            waiting_.wait(lock, [this] { return stopping_ || queue_.size() >= batch_; });
            if (queue_.empty())
                return;
            taken.swap(queue_);
        }
        taken.clear();
    }
}

} // namespace word
