// The loopback document host on cpp-httplib.
#include "app/headless/DocHostServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace dh::headless {

namespace {

// Only wraps the text: quotes or backslashes already inside `s` are left as they stand.
std::string Quoted(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

// The extension is compared as spelled, case included, so "a.PNG" goes out as
// application/octet-stream.
std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".xml") return "application/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html" || ext == ".htm") return "text/html";
    return "application/octet-stream";
}

// One pass from left to right: `text` shrinks past each match, so what was put in is not searched
// again, even if it contains `what`. `what` must not be empty, as an empty string is found at 0
// for ever and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what)) {
        out.append(text.substr(0, at)).append(with);
        text.remove_prefix(at + what.size());
    }
    return out.append(text);
}

}  // namespace

struct DocHostServer::Impl {
    std::filesystem::path root;  // canonical
    std::string base;
    httplib::Server server;
    std::thread thread;
    // Guards `stopping` and `delay`. `root` and `base` need no lock: they are set before the
    // server thread starts and only read after that.
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    double delay = 0;
    // Set by the server thread and polled by `Start` without the mutex, hence atomic.
    std::atomic<bool> listenEnded{false};

    // The file below the root that `path` names, or empty.
    std::filesystem::path Resolve(const std::string& path) const {
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return {};
        std::error_code ec;
        // The leading slash is dropped because joining an absolute path would replace the root.
        // Links and ".." are resolved here, before the comparison below. A missing file is no
        // error at this point; it fails the regular-file test instead.
        const std::filesystem::path file =
            std::filesystem::weakly_canonical(root / std::filesystem::path(path.substr(1)), ec);
        if (ec) return {};
        auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd != root.end()) return {};
        if (!std::filesystem::is_regular_file(file, ec)) return {};
        return file;
    }

    // The wait releases the mutex, so several answers can be held at once and `SetDelay` is not
    // blocked meanwhile. The delay is read once, at the start: a later change does not alter a
    // wait already begun.
    void Hold() {
        std::unique_lock lock(mutex);
        if (delay <= 0) return;
        stopped.wait_for(lock, std::chrono::duration<double>(delay), [this] { return stopping; });
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        Hold();
        const std::filesystem::path file = Resolve(req.path);
        if (file.empty()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        std::string text = body.str();
        if (file.extension() == ".xml") text = ReplaceAll(text, "{host}", base);
        res.set_content(text, ContentType(file));
    }
};

DocHostServer::DocHostServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<DocHostServer> DocHostServer::Start(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = Quoted(folder.string()) + " is not a folder";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->root = std::filesystem::canonical(folder, ec);
    if (ec) {
        error = Quoted(folder.string()) + ": " + ec.message();
        return nullptr;
    }
    Impl& d = *impl;
    // The handler keeps a reference to the Impl, which stays valid when the unique_ptr is moved
    // into the DocHostServer below, as the object itself stays where it is on the heap.
    d.server.Get(".*", [&d](const httplib::Request& req, httplib::Response& res) { d.Answer(req, res); });
    d.server.set_keep_alive_timeout(1);
    // Binding apart from listening makes the port known here, so `base` is complete before the
    // first answer can read it.
    const int port = d.server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        error = "no loopback port to serve on";
        return nullptr;
    }
    d.base = "http://127.0.0.1:" + std::to_string(port) + "/";
    d.thread = std::thread([&d] {
        d.server.listen_after_bind();
        d.listenEnded = true;
    });
    // Stopped before its loop runs, the server would miss the stop and serve on for ever: wait for
    // the loop (or for the thread to give up).
    while (!d.server.is_running() && !d.listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread has to be joined before `impl` goes: destroying a joinable std::thread ends the
    // program.
    if (!d.server.is_running()) {
        d.thread.join();
        error = "the loopback server did not start";
        return nullptr;
    }
    return std::unique_ptr<DocHostServer>(new DocHostServer(std::move(impl)));
}

// The flag is set under the mutex so that an answer about to wait cannot miss it. Held answers are
// woken before the join, which would otherwise last until their delay ran out, and the join comes
// before the Impl the thread uses is destroyed.
DocHostServer::~DocHostServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

const std::string& DocHostServer::BaseAddress() const { return impl_->base; }

void DocHostServer::SetDelay(double seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->delay = seconds;
}

}  // namespace dh::headless
