// Shared by the network tests: a real HTTP server on a free loopback port, and waiting for a result
// the way the main thread does (draining the queue) with a deadline, so a fault fails instead of
// hanging.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Coroutine.h"
#include "platform/runtime/MainThreadQueue.h"

namespace dh::test {

class LoopbackServer {
public:
    explicit LoopbackServer(httplib::Server* server = nullptr) : owned_(server ? nullptr : new httplib::Server),
                                                                  svr_(server ? *server : *owned_) {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& svr() { return svr_; }

    // Binds to a free port and serves on a thread of its own; the handlers go in before.
    void Start(const char* scheme = "http") {
        svr_.set_keep_alive_timeout(1);
        port_ = svr_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // Bound is listening: connections wait in the backlog until the thread takes them.
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // The server's stop() does nothing until its loop runs, and the loop would then wait on
        // accept() for ever: a test that ends before the thread is scheduled would hang in Stop().
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!svr_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(svr_.is_running()) << "the loopback server did not start";
        base_ = std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }

    std::string Url(const std::string& path) const { return base_ + path; }

    // Handlers that hold a response back wait on this until the test lets them go.
    template <typename Pred>
    bool WaitFor(Pred pred, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] { return released_ || pred(); });
    }
    bool HoldUntilReleased(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] { return released_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

    void Stop() {
        Release();
        if (thread_.joinable()) {
            svr_.stop();
            thread_.join();
        }
    }

private:
    std::unique_ptr<httplib::Server> owned_;
    httplib::Server& svr_;
    int port_ = 0;
    std::string base_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// Drains the queue until the result is there (or the deadline passes, which fails the test).
template <typename T>
T Await(MainThreadQueue& queue, const Async<T>& result, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!result.Ready() && std::chrono::steady_clock::now() < until) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(result.Ready()) << "no result within " << limit.count() << " ms";
    return result.Ready() ? result.Get() : T{};
}

}  // namespace dh::test
