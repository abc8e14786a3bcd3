// The client's worker: one thread drives every HTTP transfer at once through libcurl's multi
// interface, so a slow peer holds up nobody else. It sleeps while there is nothing to do; a new
// request, the offline switch and shutdown wake it. Only this thread touches curl handles.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/Url.h"
#include "platform/net/internal/ImageDecode.h"
#include "platform/net/internal/LocalFile.h"

namespace dh::net {

namespace {

// How often a busy worker looks for abandoned results even when no socket stirs.
constexpr int kPollMs = 50;

std::string Limit(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

HttpClient* current = nullptr;

// Counts a request from its start until its result is delivered or dropped: held by the request and
// by the result on its way through the queue, so the count falls when the last of them goes.
std::shared_ptr<void> InFlightToken(const std::shared_ptr<std::atomic<int>>& count) {
    count->fetch_add(1, std::memory_order_relaxed);
    return std::shared_ptr<void>(nullptr, [count](void*) { count->fetch_sub(1, std::memory_order_relaxed); });
}

// Counts a request until the worker has settled it. Released after its result was posted, so a host
// that reads 0 (acquire) finds that result in the queue.
std::shared_ptr<void> SettlingToken(const std::shared_ptr<std::atomic<int>>& count) {
    count->fetch_add(1, std::memory_order_relaxed);
    return std::shared_ptr<void>(nullptr, [count](void*) { count->fetch_sub(1, std::memory_order_release); });
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One request as the worker sees it: where, how much it may take, whether anyone still wants it, and
// what to do with the outcome (on the worker: decoding, then posting to the main thread).
struct Job {
    std::string url;
    std::size_t cap = 0;
    std::string tooLarge;  // the error text for a body over the cap
    std::function<bool()> abandoned;
    std::function<void(std::string body, long status, std::string error)> finish;
    std::shared_ptr<void> settling;  // held until the worker has finished it or handed it to the network
};

struct HttpClient::Worker {
    struct Transfer {
        std::unique_ptr<Job> job;
        CURL* easy = nullptr;
        std::string body;
        bool overCap = false;
        char errbuf[CURL_ERROR_SIZE] = {};
    };

    const HttpOptions& options;
    const std::atomic<bool>& offline;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<Job>> incoming;  // guarded by mutex
    bool stopping = false;                       // guarded by mutex
    bool nudged = false;                         // guarded by mutex: the offline switch moved
    std::vector<std::unique_ptr<Transfer>> active;  // worker thread only
    std::thread thread;

    Worker(const HttpOptions& o, const std::atomic<bool>& off) : options(o), offline(off) {
        multi = curl_multi_init();
        thread = std::thread([this] { Loop(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        Wake();
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Wake() {
        wake.notify_one();
        if (multi) curl_multi_wakeup(multi);
    }

    void Submit(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        Wake();
    }

    void Nudge() {
        {
            std::lock_guard lock(mutex);
            nudged = true;
        }
        Wake();
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t.body.size() + n > t.job->cap) {
            t.overCap = true;
            return 0;  // ends the transfer with a write error
        }
        t.body.append(data, n);
        return n;
    }

    void Loop() {
        if (!multi) {
            FailEverything("The network library could not start");
            return;
        }
        for (;;) {
            std::vector<std::unique_ptr<Job>> fresh;
            {
                std::unique_lock lock(mutex);
                if (active.empty())
                    wake.wait(lock, [this] { return stopping || !incoming.empty() || nudged; });
                if (stopping) break;
                fresh.swap(incoming);
                nudged = false;
            }
            for (auto& job : fresh) Begin(std::move(job));
            DropUnwanted();
            if (active.empty()) continue;
            int running = 0;
            curl_multi_perform(multi, &running);
            Collect();
            if (!active.empty()) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        // Shutdown: stop every transfer and deliver nothing.
        for (auto& t : active) End(*t);
        active.clear();
    }

    void Begin(std::unique_ptr<Job> job) {
        // Whatever this ends in (a result posted, a refusal, a transfer on the network), the job is
        // settled when it returns.
        const std::shared_ptr<void> settling = std::move(job->settling);
        if (job->abandoned()) return;
        if (offline.load(std::memory_order_relaxed)) {
            job->finish({}, 0, std::string(kOfflineError));
            return;
        }
        const std::string scheme = SchemeOf(job->url);
        if (scheme == "file") {
            auto read = internal::ReadLocalFile(options.localFolder, job->url, job->cap, job->tooLarge);
            job->finish(std::move(read.body), 0, std::move(read.error));
            return;
        }
        if (scheme != "http" && scheme != "https") {
            job->finish({}, 0,
                        scheme.empty() ? "Not an absolute address" : "The scheme " + scheme + " is not allowed");
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl_easy_init();
        if (!t->easy) {
            t->job->finish({}, 0, "The network library could not start a transfer");
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->job->url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
        // A declared length over the cap ends the transfer before the body; an undeclared one is
        // counted as it arrives (OnBody).
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->job->cap));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts the decoded bytes
        curl_easy_setopt(e, CURLOPT_USERAGENT, "DinoHaul");
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t->job->finish({}, 0, "The network library could not start a transfer");
            return;
        }
        active.push_back(std::move(t));
    }

    void Collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            const CURLcode code = msg->data.result;
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            long redirects = 0;
            curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_COUNT, &redirects);
            std::string error;
            if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                error = t->job->tooLarge;
            } else if (code != CURLE_OK) {
                error = t->errbuf[0] ? t->errbuf : curl_easy_strerror(code);
                if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0) error = "Redirect refused: " + error;
            } else if (status < 200 || status > 299) {
                error = "HTTP " + std::to_string(status);
            }
            std::unique_ptr<Job> job = std::move(t->job);
            std::string body = std::move(t->body);
            Remove(t);
            if (!error.empty()) body.clear();
            job->finish(std::move(body), status, std::move(error));
        }
    }

    // Results nobody holds any more stop here; so does everything while the client is offline.
    void DropUnwanted() {
        const bool off = offline.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < active.size();) {
            Transfer& t = *active[i];
            if (t.job->abandoned()) {
                End(t);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (off) {
                std::unique_ptr<Job> job = std::move(t.job);
                End(t);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                job->finish({}, 0, std::string(kOfflineError));
            } else {
                ++i;
            }
        }
    }

    void End(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    void Remove(Transfer* t) {
        for (auto it = active.begin(); it != active.end(); ++it) {
            if (it->get() != t) continue;
            End(**it);
            active.erase(it);
            return;
        }
    }

    void FailEverything(const std::string& why) {
        for (;;) {
            std::vector<std::unique_ptr<Job>> fresh;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !incoming.empty(); });
                if (stopping) return;
                fresh.swap(incoming);
            }
            for (auto& job : fresh) job->finish({}, 0, why);
        }
    }
};

HttpClient::HttpClient(MainThreadQueue& queue, HttpOptions options)
    : options_(std::move(options)), queue_(queue), alive_(std::make_shared<bool>(true)) {
    GlobalInit();
    worker_ = std::make_unique<Worker>(options_, offline_);
}

HttpClient::~HttpClient() {
    *alive_ = false;
    worker_.reset();
    if (current == this) current = nullptr;
}

HttpClient* HttpClient::Current() { return current; }
void HttpClient::SetCurrent(HttpClient* client) { current = client; }

void HttpClient::SetOffline(bool offline) {
    offline_.store(offline, std::memory_order_relaxed);
    worker_->Nudge();
}

Async<TextResponse> HttpClient::GetText(std::string url) {
    Async<TextResponse> result;
    auto job = std::make_unique<Job>();
    job->url = std::move(url);
    job->cap = options_.maxTextBytes;
    job->tooLarge = "The document is larger than " + Limit(job->cap);
    job->settling = SettlingToken(settling_);
    auto producer = result.Producer();
    job->abandoned = [producer] { return producer.Abandoned(); };
    job->finish = [this, producer, alive = alive_, token = InFlightToken(inFlight_)](
                      std::string body, long status, std::string error) {
        TextResponse r{std::move(body), std::move(error), status};
        queue_.Post([producer, alive, token, r = std::move(r)]() mutable {
            if (*alive) producer.Complete(std::move(r));
        });
    };
    worker_->Submit(std::move(job));
    return result;
}

Async<ImageResponse> HttpClient::GetImage(std::string url) {
    Async<ImageResponse> result;
    auto job = std::make_unique<Job>();
    job->url = std::move(url);
    job->cap = options_.maxImageBytes;
    job->tooLarge = "The image file is larger than " + Limit(job->cap);
    job->settling = SettlingToken(settling_);
    auto producer = result.Producer();
    job->abandoned = [producer] { return producer.Abandoned(); };
    job->finish = [this, producer, alive = alive_, name = job->url, token = InFlightToken(inFlight_)](
                      std::string body, long status, std::string error) {
        ImageResponse r;
        r.status = status;
        if (error.empty()) {
            auto decoded = internal::DecodeImage(body, options_.maxImageSide, name);
            r.texture = std::move(decoded.texture);
            r.error = std::move(decoded.error);
        } else {
            r.error = std::move(error);
        }
        queue_.Post([producer, alive, token, r = std::move(r)]() mutable {
            if (*alive) producer.Complete(std::move(r));
        });
    };
    worker_->Submit(std::move(job));
    return result;
}

}  // namespace dh::net
