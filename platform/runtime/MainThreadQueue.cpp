// Main-thread queue: swap out under the lock, run outside it.
#include "platform/runtime/MainThreadQueue.h"

#include <exception>

#include "platform/runtime/Log.h"

namespace dh {

void MainThreadQueue::Post(Work work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return 0;
        delivering_.swap(queue_);
    }
    std::size_t n = delivering_.size();
    for (auto& work : delivering_) {
        try {
            work();
        } catch (const std::exception& e) {
            LogError("Main-thread work failed: ", e.what());
        } catch (...) {
            LogError("Main-thread work failed with an unknown error");
        }
    }
    delivering_.clear();  // keeps its capacity for the next swap
    return n;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace dh
