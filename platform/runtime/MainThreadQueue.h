// The one door from other threads into game state: work posted here runs on the main thread at the
// start of the next frame. Delivery swaps the queue out first, so work posted while delivering runs a
// frame later.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace dh {

class MainThreadQueue {
public:
    using Work = std::function<void()>;

    void Post(Work work);  // any thread
    // Main thread: runs what was posted before the call; returns how many ran.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Work> queue_;
    std::vector<Work> delivering_;
};

}  // namespace dh
