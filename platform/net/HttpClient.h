// HTTP GET of text and of images, off the frame loop. Transfers run on the client's own worker thread;
// each result comes back on the main thread through the main-thread queue, so game code awaits it in
// a routine and never blocks a frame:
//
//     Routine Load() {
//         net::TextResponse r = co_await http.GetText(url);
//         if (!r.ok()) { Log("failed: ", r.error); co_return; }
//         ...
//     }
//
// What a transfer may do is fixed here, not by the address it is given: http and https only (for
// redirects too, at most five of them), certificates verified, a connect time-out and a low-speed
// abort so that a stalled peer ends as an error, and a cap on the body. A file:// address is read
// only inside the one local folder the client is given (the bundled document host), after every
// symlink and ".." is resolved.
//
// A result that nobody awaits any more (its routine stopped, or the Async was dropped) is abandoned:
// its transfer stops and nothing is delivered. Destroying the client stops every transfer and drops
// every result not yet delivered; it must go before the queue it posts to.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Coroutine.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/Texture.h"

namespace dh::net {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedTime ends with an error.
    long lowSpeedBytesPerSecond = 64;
    std::chrono::seconds lowSpeedTime{20};
    std::size_t maxTextBytes = std::size_t{4} << 20;
    std::size_t maxImageBytes = std::size_t{16} << 20;
    int maxImageSide = 4096;  // wider or taller images are refused before their pixels are decoded
    int maxRedirects = 5;
    // The one folder file:// addresses may read from; empty: file:// is refused.
    std::filesystem::path localFolder;
};

struct TextResponse {
    std::string body;
    std::string error;  // empty on success
    long status = 0;    // the HTTP status, when an answer came
    bool ok() const { return error.empty(); }
};

struct ImageResponse {
    std::shared_ptr<const Texture> texture;  // rows bottom-up, as the runtime's textures are
    std::string error;                       // empty on success
    long status = 0;
    bool ok() const { return error.empty(); }
};

class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue, HttpOptions options = {});
    ~HttpClient();  // main thread
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. The result arrives in a later frame, never during the call.
    Async<TextResponse> GetText(std::string url);
    Async<ImageResponse> GetImage(std::string url);

    // While offline every transfer fails: new ones at once, those in flight as soon as the worker
    // sees the switch. Any thread.
    void SetOffline(bool offline);
    bool Offline() const { return offline_.load(std::memory_order_relaxed); }

    const HttpOptions& options() const { return options_; }

    // Transfers asked for whose results have not yet been delivered or dropped (main thread). A host
    // that steps frames faster than real time paces them to real time while this is above 0, so the
    // game clock never runs ahead of the network.
    int InFlight() const { return inFlight_->load(std::memory_order_relaxed); }
    // Requests the worker has not yet settled: neither finished without the network (a file of the
    // local folder, an address refused, the offline switch) nor handed to the network. A host that
    // must play the same frames every run waits for this to reach 0 before a frame, so that such a
    // result always lands in the frame after the request. Any thread.
    int Settling() const { return settling_->load(std::memory_order_acquire); }

    // The program's client, which the game's transfers go through; null while there is none (the
    // callers then do without). Main thread.
    static HttpClient* Current();
    static void SetCurrent(HttpClient* client);

    // The error text of a transfer refused or stopped because the client is offline.
    static constexpr std::string_view kOfflineError = "The network is offline";

private:
    struct Worker;
    HttpOptions options_;
    MainThreadQueue& queue_;
    std::atomic<bool> offline_{false};
    // Read and cleared on the main thread only: results already in the queue when the client goes are
    // dropped there.
    std::shared_ptr<bool> alive_;
    std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> settling_ = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<Worker> worker_;
};

}  // namespace dh::net
