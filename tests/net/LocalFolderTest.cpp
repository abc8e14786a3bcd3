// file:// addresses: read inside the one local folder, refused everywhere else, whatever the path
// says on its way there.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/net/NetTestSupport.h"

namespace dh::net {
namespace {

namespace fs = std::filesystem;
using test::Await;

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class LocalFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs out of each other's tree. A run that
        // died before TearDown can leave the same name behind, hence the removal first.
        root_ = fs::temp_directory_path() / ("dh-local-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        host_ = root_ / "dochost";
        Write(host_ / "ads2018" / "allcomman.xml", "<GameData/>");
        Write(host_ / "ads2018" / "with space.xml", "<games/>");
        // One byte over the 16 that the first test sets as its limit.
        Write(host_ / "big.xml", std::string(17, 'x'));
        Write(root_ / "secret.txt", "outside");
        // The link's own path is inside host_ but its target is beside it, so a check on the path
        // text alone would let it through.
        fs::create_symlink(root_ / "secret.txt", host_ / "escape.xml");
        fs::create_symlink(host_ / "ads2018" / "allcomman.xml", host_ / "alias.xml");  // stays inside
        // Points at the parent of host_, which makes a loop; remove_all deletes links without
        // following them, so cleanup still ends.
        fs::create_directory_symlink(root_, host_ / "up");
        ::mkfifo((host_ / "pipe.xml").c_str(), 0600);
        unsigned char px[4] = {10, 20, 30, 255};
        stbi_write_png((host_ / "dot.png").c_str(), 1, 1, 4, px, 4);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The path is appended as it stands, so a caller writes any percent escapes itself.
    std::string Url(const std::string& path) const { return "file://" + host_.string() + path; }

    fs::path root_, host_;
    MainThreadQueue queue_;
};

TEST_F(LocalFolderTest, FilesInsideTheFolderAreReadAndNothingOutside) {
    HttpOptions options;
    options.localFolder = host_ / "ads2018" / "..";  // configured loosely: it is resolved too
    // The small documents still fit: "<GameData/>" is 11 bytes and "<games/>" is 8.
    options.maxTextBytes = 16;
    HttpClient http(queue_, options);
    struct Case {
        std::string url;
        std::string body;   // when it is read
        std::string error;  // when it is refused
    };
    const std::string host = host_.string();
    const Case cases[] = {
        {Url("/ads2018/allcomman.xml"), "<GameData/>", ""},
        {"file://localhost" + host + "/ads2018/allcomman.xml", "<GameData/>", ""},
        {Url("/ads2018/with%20space.xml"), "<games/>", ""},
        {Url("/ads2018/./../ads2018/allcomman.xml"), "<GameData/>", ""},
        {Url("/alias.xml"), "<GameData/>", ""},
        {Url("/../secret.txt"), "", "The file is outside the local folder"},
        {Url("/%2e%2e/secret.txt"), "", "The file is outside the local folder"},
        {Url("/ads2018/..%2F..%2Fsecret.txt"), "", "The file is outside the local folder"},
        {Url("/escape.xml"), "", "The file is outside the local folder"},
        {Url("/up/secret.txt"), "", "The file is outside the local folder"},
        {Url(""), "", "The file is outside the local folder"},  // the folder itself
        {"file:///etc/hostname", "", "The file is outside the local folder"},
        {"file://elsewhere" + host + "/ads2018/allcomman.xml", "", "Not a file address on this machine"},
        {Url("/nothing.xml"), "", "No such file"},
        {Url("/ads2018"), "", "Not a regular file"},
        {Url("/pipe.xml"), "", "Not a regular file"},  // and no wait for a writer
        {Url("/big.xml"), "", "The document is larger than 16 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        TextResponse r = Await(queue_, http.GetText(c.url));
        // Both fields are compared in every case, so a refusal must also leave the body empty.
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST_F(LocalFolderTest, ImagesAndTheSwitchesApplyToFilesToo) {
    HttpOptions options;
    options.localFolder = host_;
    HttpClient http(queue_, options);
    ImageResponse dot = Await(queue_, http.GetImage(Url("/dot.png")));
    ASSERT_TRUE(dot.ok()) << dot.error;
    EXPECT_EQ(dot.texture->width, 1);
    EXPECT_NEAR(dot.texture->GetPixel(0, 0).g, 20 / 255.0f, 1e-6);

    // The same client has just read a file, so the error here comes from the switch and not from
    // the folder setting.
    http.SetOffline(true);
    EXPECT_EQ(Await(queue_, http.GetText(Url("/ads2018/allcomman.xml"))).error, HttpClient::kOfflineError);
}

TEST_F(LocalFolderTest, WithoutAFolderEveryFileAddressIsRefused) {
    HttpClient http(queue_);
    EXPECT_EQ(Await(queue_, http.GetText(Url("/ads2018/allcomman.xml"))).error, "File addresses are not allowed");
}

TEST_F(LocalFolderTest, AResultSettledWithoutTheNetworkIsInTheQueueOnceSettled) {
    // What a host that plays the same frames every run relies on: once nothing is settling, every
    // such result (a file, an image, a refusal) waits in the queue, and one drain delivers it.
    HttpOptions options;
    options.localFolder = host_;
    HttpClient http(queue_, options);
    auto text = http.GetText(Url("/ads2018/allcomman.xml"));
    auto image = http.GetImage(Url("/dot.png"));
    auto refused = http.GetText("gopher://127.0.0.1/");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing is drained while waiting, so settling cannot depend on the main thread. The deadline
    // turns a stall into a failed assertion below.
    while (http.Settling() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    ASSERT_EQ(http.Settling(), 0);
    // A single drain, where Await would repeat it and hide a result that was queued late.
    queue_.Drain();
    EXPECT_TRUE(text.Ready() && image.Ready() && refused.Ready());
    EXPECT_EQ(text.Get().body, "<GameData/>");
}

}  // namespace
}  // namespace dh::net
