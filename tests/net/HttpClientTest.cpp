// The HTTP client against a real server on the loopback: answers, refusals, faults of the peer, and
// the client's own lifetime. Labelled `network` (and `threads`: CI runs it under ThreadSanitizer).
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "tests/net/NetTestSupport.h"

namespace dh::net {
namespace {

using namespace std::chrono_literals;
using test::Await;
using test::LoopbackServer;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr int kSlowPieces = 20;
// The server compresses text for a client that accepts it, and a compressor holds small pieces
// back: bodies that must arrive piece by piece are sent as a type it leaves alone.
constexpr const char* kUncompressed = "application/octet-stream";

// A PNG of w×h pixels whose top row is red and every other row blue.
std::string Png(int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = y == 0 ? 255 : 0;
            p[1] = 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// A small PNG whose header claims w×h: only the header is ever read for it.
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);  // IHDR width, big-endian
        png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    return png;
}

std::string Jpeg(int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3, 200);
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_jpg_to_func(append, &out, w, h, 3, px.data(), 90);
    return out;
}

// A JPEG whose first code table claims 16 × 255 codes, where a table holds 256 at most.
std::string JpegWithAnOverfullTable() {
    std::string jpeg = Jpeg(8, 8);
    const std::size_t table = jpeg.find("\xFF\xC4") + 4;  // past the marker and the length
    for (std::size_t i = 1; i <= 16; ++i) jpeg[table + i] = static_cast<char>(0xFF);
    return jpeg;
}

std::string Bmp() {
    std::vector<unsigned char> px(4 * 4 * 3, 50);
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_bmp_to_func(append, &out, 4, 4, 3, px.data());
    return out;
}

// A small PNG one of whose parts (its pixel data) claims a gigabyte the file does not hold.
std::string PngWithALongPart() {
    std::string png = Png(2, 2);
    const std::size_t type = png.find("IDAT");
    const std::uint32_t claimed = 1u << 30;
    for (int i = 0; i < 4; ++i) png[type - 4 + static_cast<std::size_t>(i)] = static_cast<char>((claimed >> (24 - 8 * i)) & 0xFF);
    return png;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server_.svr();
        s.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<GameData/>", "text/xml");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // /hop/N redirects N more times, then lands on /doc.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            res.set_redirect(n <= 1 ? "/doc" : "/hop/" + std::to_string(n - 1));
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/x");
        });
        // Bodies at and over the document cap, with their length declared and without.
        s.Get("/exactly-cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4 * kMiB, 'x'), "text/plain");
        });
        s.Get("/over-cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4 * kMiB + 1, 'x'), "text/plain");
        });
        s.Get("/over-cap-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset > 4 * kMiB) {
                    sink.done();
                    return true;
                }
                std::string piece(64 * 1024, 'x');
                return sink.write(piece.data(), piece.size());
            });
        });
        s.Get("/img/small.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(3, 2), "image/png");
        });
        s.Get("/img/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngClaiming(4097, 16), "image/png");
        });
        s.Get("/img/tall.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngClaiming(16, 100000), "image/png");
        });
        s.Get("/img/largest.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(4096, 1), "image/png");
        });
        s.Get("/img/photo.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Jpeg(5, 3), "image/jpeg");
        });
        s.Get("/img/overfull.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(JpegWithAnOverfullTable(), "image/jpeg");
        });
        s.Get("/img/bitmap.bmp", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Bmp(), "image/bmp");
        });
        s.Get("/img/long-part.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngWithALongPart(), "image/png");
        });
        s.Get("/img/not-an-image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>surprise</html>", "image/png");
        });
        s.Get("/img/over-cap.png", [](const httplib::Request&, httplib::Response& res) {
            std::string body = Png(1, 1);
            body.resize(16 * kMiB + 1, '\0');  // a valid image followed by padding past the cap
            res.set_content(body, "image/png");
        });
        // Sends its headers and then nothing until the test lets it go.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            ++started_;
            res.set_chunked_content_provider(kUncompressed, [this](std::size_t, httplib::DataSink&) {
                server_.HoldUntilReleased(20s);
                return false;
            });
        });
        // A few bytes every 10 ms for as long as the peer reads; notes when the peer has gone.
        s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            ++started_;
            res.set_chunked_content_provider(
                kUncompressed,
                [this](std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(10ms);
                    return !server_.HoldUntilReleased(0ms) && sink.write("..", 2);
                },
                [this](bool success) {
                    if (!success) peerGone_ = true;
                });
        });
        // kSlowPieces pieces of four bytes, 20 ms apart.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(kUncompressed, [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= static_cast<std::size_t>(kSlowPieces) * 4) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(20ms);
                return sink.write("abcd", 4);
            });
        });
        server_.Start();
    }

    HttpClient& Client(HttpOptions options = {}) {
        client_.reset();
        client_ = std::make_unique<HttpClient>(queue_, std::move(options));
        return *client_;
    }

    // Waits until the server has taken up `n` held-back requests (/stall, /trickle) in all.
    void UntilStarted(int n) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (started_ < n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        ASSERT_EQ(started_, n);
    }

    std::atomic<int> started_{0};
    std::atomic<bool> peerGone_{false};
    LoopbackServer server_;
    MainThreadQueue queue_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientTest, TextAnswersAndRefusals) {
    struct Case {
        const char* path;
        std::string error;  // empty: a success; otherwise the start of the error text
        long status;
    };
    const Case cases[] = {
        {"/doc", "", 200},
        {"/missing", "HTTP 404", 404},
        {"/broken", "HTTP 500", 500},
        {"/hop/5", "", 200},  // five redirects are followed
        {"/hop/6", "Maximum (5) redirects followed", 302},
        {"/to-file", "Redirect refused", 302},
        {"/to-ftp", "Redirect refused", 302},
        {"/exactly-cap", "", 200},
        {"/over-cap", "The document is larger than 4 MiB", 200},
        {"/over-cap-chunked", "The document is larger than 4 MiB", 200},
    };
    HttpClient& http = Client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TextResponse r = Await(queue_, http.GetText(server_.Url(c.path)));
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
        EXPECT_EQ(r.ok(), c.error.empty());
        EXPECT_EQ(r.status, c.status);
        if (!r.ok()) {
            EXPECT_EQ(r.body, "");
        } else if (std::string(c.path) == "/exactly-cap") {
            EXPECT_EQ(r.body.size(), 4 * kMiB);
        } else {
            EXPECT_EQ(r.body, "<GameData/>");
        }
    }
}

TEST_F(HttpClientTest, AddressesOtherThanHttpAreRefusedWithoutATransfer) {
    HttpClient& http = Client();  // no local folder: file:// too
    for (const char* url : {"ftp://127.0.0.1/doc", "gopher://127.0.0.1/", "file:///etc/hostname", "/doc", ""}) {
        SCOPED_TRACE(url);
        TextResponse r = Await(queue_, http.GetText(url));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(HttpClientTest, ImagesAreDecodedBottomRowFirstAndRefusedWhenTooLarge) {
    HttpClient& http = Client();
    ImageResponse small = Await(queue_, http.GetImage(server_.Url("/img/small.png")));
    ASSERT_TRUE(small.ok()) << small.error;
    ASSERT_TRUE(small.texture);
    EXPECT_EQ(small.texture->width, 3);
    EXPECT_EQ(small.texture->height, 2);
    // The file's top row (red) is the texture's upper row, y = 1.
    EXPECT_EQ(small.texture->GetPixel(2, 1).r, 1.0f);
    EXPECT_EQ(small.texture->GetPixel(2, 0).b, 1.0f);

    ImageResponse largest = Await(queue_, http.GetImage(server_.Url("/img/largest.png")));
    EXPECT_TRUE(largest.ok()) << largest.error;
    ImageResponse photo = Await(queue_, http.GetImage(server_.Url("/img/photo.jpg")));
    ASSERT_TRUE(photo.ok()) << photo.error;
    EXPECT_EQ(photo.texture->width, 5);
    EXPECT_EQ(photo.texture->height, 3);
    EXPECT_NEAR(photo.texture->GetPixel(4, 2).g, 200 / 255.0f, 0.05f);

    struct Case {
        const char* path;
        std::string error;
    };
    const Case refused[] = {
        {"/img/huge.png", "The image is 4097x16, larger than 4096x4096"},
        {"/img/tall.png", "The image is 16x100000, larger than 4096x4096"},
        {"/img/not-an-image.png", "The image cannot be decoded"},
        // Taken on trust, the part's length would have the decoder take a gigabyte for it.
        {"/img/long-part.png", "The image is damaged: a part claims 1073741824 bytes where the file has"},
        // A table past its size would have a decoder write past its arrays.
        {"/img/overfull.jpg", "The image cannot be decoded: Bogus Huffman table definition"},
        {"/img/bitmap.bmp", "The image cannot be decoded: it is neither PNG nor JPEG"},
        {"/img/over-cap.png", "The image file is larger than 16 MiB"},
        {"/missing", "HTTP 404"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        ImageResponse r = Await(queue_, http.GetImage(server_.Url(c.path)));
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
        EXPECT_FALSE(r.texture);
    }
}

TEST_F(HttpClientTest, AStalledTransferEndsWithAnError) {
    HttpOptions quick;
    quick.lowSpeedBytesPerSecond = 1;
    quick.lowSpeedTime = 1s;
    HttpClient& http = Client(quick);
    TextResponse r = Await(queue_, http.GetText(server_.Url("/stall")));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("too slow"), std::string::npos) << r.error;
    EXPECT_EQ(r.body, "");
}

// A peer that answers part of a response and then resets the connection: a plain socket, since an
// HTTP server library closes in order.
TEST_F(HttpClientTest, AConnectionResetByThePeerIsATransferError) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::thread peer([listener] {
        const int conn = ::accept(listener, nullptr, nullptr);
        if (conn < 0) return;
        char request[4096];
        (void)::recv(conn, request, sizeof request, 0);
        const char partial[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<GameData>";
        (void)::send(conn, partial, sizeof partial - 1, MSG_NOSIGNAL);
        linger l{1, 0};  // closing with a zero linger time sends a reset
        ::setsockopt(conn, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(conn);
    });
    HttpClient& http = Client();
    TextResponse r = Await(queue_, http.GetText("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/doc"));
    peer.join();
    ::close(listener);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error.find("reset"), std::string::npos) << r.error;
}

// An untrusted certificate ends the transfer: the client verifies, and there is no way to ask it not
// to.
TEST_F(HttpClientTest, HttpsWithAnUntrustedCertificateIsRefused) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    {
        httplib::SSLServer tls(cert, key);
        ASSERT_TRUE(tls.is_valid());
        tls.Get("/doc", [](const httplib::Request&, httplib::Response& res) { res.set_content("<x/>", "text/xml"); });
        LoopbackServer server(&tls);
        server.Start("https");
        HttpClient& http = Client();
        TextResponse r = Await(queue_, http.GetText(server.Url("/doc")));
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
        client_.reset();
    }
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(HttpClientTest, OfflineFailsNewTransfersAndThoseInFlight) {
    HttpClient& http = Client();
    auto inFlight = http.GetText(server_.Url("/stall"));
    UntilStarted(1);
    http.SetOffline(true);
    EXPECT_EQ(Await(queue_, inFlight).error, HttpClient::kOfflineError);
    EXPECT_EQ(Await(queue_, http.GetText(server_.Url("/doc"))).error, HttpClient::kOfflineError);
    EXPECT_EQ(Await(queue_, http.GetImage(server_.Url("/img/small.png"))).error, HttpClient::kOfflineError);
    http.SetOffline(false);
    EXPECT_TRUE(Await(queue_, http.GetText(server_.Url("/doc"))).ok());
}

TEST_F(HttpClientTest, AnAbandonedResultStopsItsTransfer) {
    HttpClient& http = Client();
    {
        auto dropped = http.GetText(server_.Url("/trickle"));
        UntilStarted(1);
        std::this_thread::sleep_for(50ms);  // bytes are flowing
        EXPECT_FALSE(peerGone_);
    }
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!peerGone_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(peerGone_) << "the server still had a reader";
    EXPECT_EQ(queue_.Drain(), 0u);  // and nothing was delivered for it
}

// Shutting down mid-transfer: nothing is delivered afterwards, not even what had already reached the
// queue, and nothing waits on the stalled peer.
TEST_F(HttpClientTest, ShuttingDownWithTransfersInFlightDeliversNothing) {
    HttpClient& http = Client();
    auto done = http.GetText(server_.Url("/doc"));
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (queue_.Pending() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(queue_.Pending(), 1u);  // its answer is posted, not yet taken in
    auto stalled = http.GetText(server_.Url("/stall"));
    auto trickling = http.GetText(server_.Url("/trickle"));
    auto image = http.GetImage(server_.Url("/img/small.png"));
    UntilStarted(2);
    client_.reset();
    queue_.Drain();
    EXPECT_FALSE(done.Ready());
    EXPECT_FALSE(stalled.Ready());
    EXPECT_FALSE(trickling.Ready());
    EXPECT_FALSE(image.Ready());
}

// A routine awaits a body that comes in slowly: frames go on all the while, with the clock, and the
// routine takes the whole body up on the main thread.
class SlowReader : public Behaviour<SlowReader> {
public:
    SlowReader(HttpClient& http, std::string url) : http_(&http), url_(std::move(url)) {}
    void Start() override { StartCoroutine(Read()); }

    TextResponse response;
    bool done = false;
    std::thread::id resumedOn;
    std::int64_t frameAsked = -1, frameDone = -1;

private:
    Routine Read() {
        frameAsked = Time::frameCount();
        response = co_await http_->GetText(url_);
        resumedOn = std::this_thread::get_id();
        frameDone = Time::frameCount();
        done = true;
    }
    HttpClient* http_;
    std::string url_;
};

TEST_F(HttpClientTest, ASlowBodyArrivesWhileFramesGoOn) {
    Runtime rt(RuntimeConfig{});
    HttpClient http(rt.mainThread());
    auto& reader = GameObject::Create("reader")->AddComponent<SlowReader>(http, server_.Url("/slow"));
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!reader.done && std::chrono::steady_clock::now() < until) {
        rt.Frame(1.0 / 60);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(reader.done);
    EXPECT_TRUE(reader.response.ok()) << reader.response.error;
    std::string expected;
    for (int i = 0; i < kSlowPieces; ++i) expected += "abcd";
    EXPECT_EQ(reader.response.body, expected);
    EXPECT_EQ(reader.resumedOn, std::this_thread::get_id());
    // The body took at least kSlowPieces × 20 ms; frames ran all the while, each its own length.
    EXPECT_GT(reader.frameDone - reader.frameAsked, kSlowPieces);
    EXPECT_GT(Time::unscaledTime(), kSlowPieces / 60.0);
}

}  // namespace
}  // namespace dh::net
