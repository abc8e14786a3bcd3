// What the remote configuration's tests share: a document host on a real loopback HTTP server whose
// answers a test sets per path (and counts), a runtime whose first scene holds the ad manager, the
// configuration reader, the web-view bridge, the more-games panel (three buttons) and a stand-in push
// service, a menu scene with the menu advertisement, the game's HTTP client on the runtime's queue, a
// device whose reachability the test sets, and the simulated web-view plug-in. The client goes before
// the runtime, and every global is put back when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <unistd.h>

#include "ads/AdManager.h"
#include "ads/AdPeers.h"
#include "ads/WelcomeGiftPage.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/KeepAlive.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimWebView.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Widget.h"
#include "remoteconfig/ExitPopUp.h"
#include "remoteconfig/LCMoreGames.h"
#include "remoteconfig/MenuAdPage.h"
#include "remoteconfig/WebViewController.h"
#include "remoteconfig/XMLReader.h"
#include "tests/net/NetTestSupport.h"

namespace dh::test {

using namespace std::chrono_literals;

// A PNG of w×h pixels of one colour.
inline std::string Png(int w, int h, unsigned char red = 200) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = red;
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// The push service as the reader meets it: two ids and a start.
class FakePush final : public Behaviour<FakePush>, public AdPeers::PushService {
  public:
    std::string appId, projectId;
    int starts = 0;
    std::string idAtStart;
    void Awake() override { ClaimSingleton(AdPeers::push, *this); }
    std::string& PushAppId() override { return appId; }
    std::string& PushProjectId() override { return projectId; }
    void initOneSignalLocally() override {
        ++starts;
        idAtStart = appId;
    }
};

class FakeDevice final : public sdk::DeviceSystem {
  public:
    sdk::Reachability reachability = sdk::Reachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> toasts, opened;
    sdk::Reachability InternetReachability() const override { return reachability; }
    void ShowToast(const std::string& text) override { toasts.push_back(text); }
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

class RemoteWorld : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60;
    static constexpr const char* kAppId = "com.test.game";

    struct Answer {
        Answer(int s = 200, std::string b = {}, std::string t = "application/xml", std::chrono::milliseconds d = {},
               std::string l = {})
            : status(s), body(std::move(b)), type(std::move(t)), delay(d), location(std::move(l)) {}
        int status;
        std::string body;
        std::string type;
        std::chrono::milliseconds delay;
        std::string location;  // a redirect to it
    };

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-remote-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        Prefs::SetString("IsGotWelcomeGift", "true");  // a later launch unless a test says otherwise
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            std::lock_guard lock(logMutex_);
            log.emplace_back(m);
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        server_.svr().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        server_.Start();
        Settings settings;
        settings.Set("app.identifier", kAppId);
        settings.Set("docs.host", server_.Url("/"));
        Settings::SetCurrent(settings);
        sdk::Services::Install({.device = &device, .webView = &webView});
    }

    void TearDown() override {
        StopGame();
        server_.Stop();
        sdk::Services::Install({});
        Settings::SetCurrent(Settings{});
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }

    // ---- the host ---------------------------------------------------------------------------------
    void Host(const std::string& path, Answer answer) {
        std::lock_guard lock(serverMutex_);
        answers_[path] = std::move(answer);
    }
    void HostCommon(const std::string& xml) { Host("/ads2018/allcomman.xml", {200, xml}); }
    void HostMenuAd(const std::string& xml) { Host("/ads2018/Driving.xml", {200, xml}); }
    void HostImage(const std::string& path, int w = 4, int h = 2) { Host(path, {200, Png(w, h), "image/png"}); }
    int Requests(const std::string& path) {
        std::lock_guard lock(serverMutex_);
        return requests_[path];
    }
    int MostFeedPicturesAtOnce() const { return mostAtOnce_; }
    std::string Url(const std::string& path) const { return server_.Url(path); }

    // ---- the game ---------------------------------------------------------------------------------
    // Starts the game in its first scene with this client, and runs the first frame.
    void StartGame(net::HttpOptions options = {}) {
        StopGame();
        RuntimeConfig config;
        config.scenes = {{"Startup", [this] { BuildFirstScene(); }}, {"MenuScene", [] { BuildMenu(); }}};
        config.backgroundLoadSeconds = 0;
        config.seed = 1;
        rt_ = std::make_unique<Runtime>(std::move(config));
        http_ = std::make_unique<net::HttpClient>(rt_->mainThread(), std::move(options));
        net::HttpClient::SetCurrent(http_.get());
        ASSERT_TRUE(rt_->LoadSceneNow(0));
        Frame();
        ASSERT_NE(AdManager::instance, nullptr);
    }
    void StopGame() {
        net::HttpClient::SetCurrent(nullptr);
        http_.reset();
        rt_.reset();
    }

    // The first scene: what the game's first scene holds of the configuration, in the same order.
    virtual void BuildFirstScene() {
        GameObject* root = GameObject::Create("AdManager");
        root->AddComponent<KeepAlive>();
        root->AddComponent<AdManager>();
        push = &root->AddComponent<FakePush>();
        root->AddComponent<XMLReader>();
        root->AddComponent<WebViewController>();
        GameObject* panel = GameObject::Create("LCMoreGames", root);
        auto& moreGames = panel->AddComponent<LCMoreGames>();
        for (int i = 0; i < 3; ++i) {
            GameObject* button = GameObject::Create("MGBtn" + std::to_string(i), panel);
            button->AddComponent<Image>();
            button->AddComponent<Button>().Bind(moreGames, "MGBtnClick", std::to_string(i));
            moreGames.MGList.emplace_back(button);
        }
        if (welcomePage_) GameObject::Create("WelcomeGiftPage", root)->AddComponent<WelcomeGiftPage>();
        GameObject* holder = GameObject::Create("ExitPopUp", root);
        auto& exit = holder->AddComponent<ExitPopUp>();
        GameObject* dialog = GameObject::Create("ExitInNoNet", holder);
        GameObject* popUp = GameObject::Create("PopUp", dialog);
        GameObject* yes = GameObject::Create("YesBtn", popUp);
        yes->AddComponent<Button>().Bind(exit, "YesClick");
        GameObject* no = GameObject::Create("NoBtn", popUp);
        no->AddComponent<Button>().Bind(exit, "NoClick");
        exit.ExitInNoNet = dialog;
        exit.PopUp = popUp;
        exit.YesBtn = yes;
        exit.NoBtn = no;
        dialog->SetActive(false);
    }
    static void BuildMenu() {
        GameObject* page = GameObject::Create("MenuAdPage");
        auto& ad = page->AddComponent<MenuAdPage>();
        GameObject* picture = GameObject::Create("MenuAdImg", page);
        Image& image = picture->AddComponent<Image>();
        image.color.a = 0;
        ad.MenuAdImg = &image;
        GameObject* close = GameObject::Create("CloseBtn", page);
        close->AddComponent<Button>();
        ad.CloseBtn = close;
    }

    AdManager& am() { return *AdManager::instance; }
    XMLReader& reader() { return *XMLReader::instance; }
    Runtime& rt() { return *rt_; }

    void Frame() {
        rt_->Frame(kStep);
        std::this_thread::sleep_for(1ms);  // the worker gets its turn, as between a device's frames
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` holds, at most `limit` of real time; false if it never did. The limit
    // only guards against a hang: a sanitizer build on a busy machine can take many seconds.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frame();
        }
        return true;
    }
    // Until both documents are read (applied or stopped) and no transfer of the game is in flight.
    bool Settled(std::chrono::milliseconds limit = 60s) {
        return Until([this] { return http_->InFlight() == 0 && rt_->mainThread().Pending() == 0; }, limit);
    }

    int Count(std::string_view line) const {
        std::lock_guard lock(logMutex_);
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    bool Logged(std::string_view line) const { return Count(line) > 0; }
    bool LoggedStarting(std::string_view start) const {
        std::lock_guard lock(logMutex_);
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    bool ErrorContaining(std::string_view text) const {
        std::lock_guard lock(logMutex_);
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> log, errors;
    FakeDevice device;
    sdk::sim::SimWebView webView{&device};
    FakePush* push = nullptr;
    bool welcomePage_ = false;  // the first scene has the welcome-gift page

  private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Answer answer{404, "not found", "text/plain"};
        {
            std::lock_guard lock(serverMutex_);
            ++requests_[req.path];
            if (auto it = answers_.find(req.path); it != answers_.end()) answer = it->second;
        }
        // Pictures of the more-games feed in flight at once.
        const bool feed = req.path.find("/mg") != std::string::npos;
        if (feed) {
            const int now = ++atOnce_;
            for (int most = mostAtOnce_; now > most && !mostAtOnce_.compare_exchange_weak(most, now);) {
            }
        }
        if (answer.delay.count() > 0) server_.HoldUntilReleased(answer.delay);
        if (feed) --atOnce_;
        if (!answer.location.empty()) {
            res.set_redirect(answer.location);
            return;
        }
        res.status = answer.status;
        res.set_content(answer.body, answer.type);
    }

    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    LogSink previous_;
    mutable std::mutex logMutex_;
    LoopbackServer server_;
    std::mutex serverMutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> requests_;
    std::atomic<int> atOnce_{0}, mostAtOnce_{0};
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<net::HttpClient> http_;
};

}  // namespace dh::test
