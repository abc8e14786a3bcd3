// The simulated services' own thread: their events and result callbacks run on it, as the vendors'
// SDKs raise theirs off the main thread. Flush waits until everything handed over so far has run, so
// a host can make delivery land in a known frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace dh::sdk::sim {

class SimWorker {
public:
    SimWorker();
    ~SimWorker();  // runs what is queued, then stops
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    void Post(std::function<void()> work);
    void Flush();
    bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dh::sdk::sim
