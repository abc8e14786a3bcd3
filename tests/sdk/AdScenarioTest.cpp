// The simulated ad networks through the headless runner: scripts set what each network has and how
// videos end, a page's buttons ask the adapter for ads, and the checks see what was shown, toasted
// and opened. A full-screen ad pauses the program: no game time passes while it is up.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "ads/AdController.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Widget.h"

namespace dh {
namespace {

// Stands in for the ad manager: its buttons ask the adapter for ads, and it hears the outcomes.
class AdTestPage : public Behaviour<AdTestPage> {
public:
    AdTestPage() { Operation("OnButtonClicked", &AdTestPage::OnButtonClicked); }
    void Awake() override {
        Own(AdController::VideoWatched.Connect([](bool rewarded) { Log("watched ", rewarded); }));
        Own(AdController::ToastAsked.Connect([](const std::string& msg) { sdk::Services::Device()->ShowToast(msg); }));
    }
    void OnButtonClicked(std::string_view name) {
        AdController* ads = AdController::instance;
        if (name == "IronSourceVideoBtn") ads->ShowIronSourceRewardVideo();
        if (name == "AdmobVideoBtn") ads->ShowAdmobRewardBasedVideo();
        if (name == "LoadBtn") {
            ads->RequestAdmobInterstitial();
            ads->LoadIronSourceInterstitial();
        }
        if (name == "InterstitialBtn") ads->ShowIronSourceInterstitial();
        if (name == "ReachBtn")
            Log("reachable ", sdk::Services::Device()->InternetReachability() != sdk::Reachability::NotReachable);
        if (name == "UrlBtn") sdk::Services::Device()->OpenURL("https://dinohaul.example/follow");
    }
};

std::vector<SceneDef> Scenes() {
    return {{"AdBoot", [] {
                 auto* root = GameObject::Create("AdManager");
                 root->AddComponent<AdController>();
                 auto& page = root->AddComponent<AdTestPage>();
                 for (const char* name :
                      {"IronSourceVideoBtn", "AdmobVideoBtn", "LoadBtn", "InterstitialBtn", "ReachBtn", "UrlBtn"}) {
                     auto& b = GameObject::Create(name, root)->AddComponent<Button>();
                     b.Bind(page, "OnButtonClicked", name);
                 }
             }}};
}

class AdScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-adscn-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    int Run(const std::string& script, std::string& out) {
        headless::RunnerOptions options;
        options.program.dataDir = dir_;
        options.program.scenes = Scenes;
        options.program.seed = 1;
        std::ostringstream o;
        int status;
        {
            headless::Runner runner(options, o);
            status = runner.Run(script);
        }
        out = o.str();
        return status;
    }
    // The game clock printed on the first line containing `text`, or -1.
    static double ClockOf(const std::string& out, const std::string& text) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos && line.starts_with("[")) return std::stod(line.substr(1));
        return -1;
    }
    std::filesystem::path dir_;
};

TEST_F(AdScenarioTest, ScriptsSetTheNetworksAndCheckWhatWasShown) {
    std::string out;
    int status = Run(R"(
ads ironsource interstitial none
ads admob interstitial ready
boot
wait-real 0.5
press LoadBtn
wait-real 0.5
press InterstitialBtn
wait 0.1
expect shown admob interstitial
expect log "----------- OnApplicationPause isPaused=True"
mark
press IronSourceVideoBtn
press ReachBtn
wait 0.1
expect shown ironsource video
expect log "watched True"
expect no-log "reachable"
ads video-outcome skip
wait-real 0.5
press IronSourceVideoBtn
wait 0.1
expect log "watched False"
ads ironsource video none
ads admob video fail-load
ads engineads video none
press AdmobVideoBtn
expect toast "--------- Video not ready to display"
net offline
press ReachBtn
expect log "reachable False"
net carrier
press ReachBtn
expect log "reachable True"
press UrlBtn
expect opened-url https://dinohaul.example/follow
)",
                     out);
    EXPECT_EQ(status, 0) << out;
    // The video went up about 1 s of game time after boot and stayed 2 s of real time: the game
    // clock stood still behind it.
    double shownAt = ClockOf(out, "Show IronSource RewardVideo");
    double endedAt = ClockOf(out, "watched True");
    ASSERT_GE(shownAt, 0) << out;
    EXPECT_LT(endedAt - shownAt, 0.1) << out;
}

TEST_F(AdScenarioTest, ChecksFailWithWhatWasFound) {
    std::string out;
    EXPECT_EQ(Run("boot\nexpect shown admob video\n", out), 1);
    EXPECT_NE(out.find("# FAILED line 2"), std::string::npos) << out;
    EXPECT_EQ(Run("boot\nexpect toast \"Video not ready to display\"\n", out), 1);
    EXPECT_NE(out.find("there were none"), std::string::npos) << out;
    EXPECT_EQ(Run("ads unity video ready\n", out), 2);
    EXPECT_EQ(Run("ads admob video maybe\n", out), 2);
    EXPECT_EQ(Run("ads video-outcome later\n", out), 2);
    EXPECT_EQ(Run("net bluetooth\n", out), 2);
}

}  // namespace
}  // namespace dh
