// The reward flow and the pop-ups of the advertising layer, on the game's own first scene (the kept
// object with the ad manager, the coin grants and the authored pop-ups), with a fresh preferences
// store, a device that records toasts and opened addresses, the simulated web-view plug-in, and the
// ad networks replaced by a recorder, so that a test plays a video's end itself.
#include <gtest/gtest.h>

#include "AdsWorld.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdNetworks.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/RateBtnHandler.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "ads/WelcomeGiftPage.h"
#include "content/framework/FirstScene.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimWebView.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Widget.h"

namespace dh {
namespace {

using RT = AdManager::RewardType;
using RD = AdManager::RewardDescType;

// Two recorders and a fixture let the tests play the outside world: the networks count video
// requests but never report an end, and the device keeps toasts and opened addresses. SetUp
// installs them before Boot starts the first scene, and the tests then call the ad manager or
// press buttons found by path. Where a video is involved, the test reports its end through
// VideoWatchedSuccessfully. Results are read from the stored balance, the visible objects, the log
// and the recorders. Rewards that come late need frames to be run, so the waits in the tests are
// part of what they check.
class CountingNetworks final : public AdNetworks {
  public:
    // The three rewarded-video calls share one counter, so a test need not know which network the
    // manager picks. Interstitial calls are ignored.
    int videos = 0;
    void RequestAdmobInterstitial() override {}
    void LoadIronSourceInterstitial() override {}
    void ShowIronSourceInterstitial() override {}
    void ShowAdmobInterstitial() override {}
    void ShowEngineAdsAd() override {}
    void RequestAdmobRewardBasedVideo() override {}
    void ShowIronSourceRewardVideo() override { ++videos; }
    void ShowAdmobRewardBasedVideo() override { ++videos; }
    void ShowEngineAdsRewardedVideoAd() override { ++videos; }
    void EnableEngineAdsInterstitial() override {}
    void EnableEngineAdsReward() override {}
};

// Records each toast with whether the coins-added pop-up was shown at that moment.
class RecordingDevice final : public sdk::DeviceSystem {
  public:
    struct Toast {
        std::string text;
        bool popUpShown;
    };
    std::vector<Toast> toasts;
    std::vector<std::string> urls;
    sdk::Reachability InternetReachability() const override {
        // Code that asks about the connection is told that there is one, whatever the state of the
        // machine running the tests.
        return sdk::Reachability::ReachableViaLocalAreaNetwork;
    }
    void ShowToast(const std::string& text) override {
        // The lookup finds active objects, so a null result means the pop-up is closed. It has to
        // happen inside the call, because the pop-up can close between two toasts.
        GameObject* popUp = GameObject::Find("CoinsAddedPopUp");
        toasts.push_back({text, popUp != nullptr});
    }
    void OpenURL(const std::string& url) override { urls.push_back(url); }
};

class RewardFlowTest : public test::AdsWorld {
  protected:
    void SetUp() override {
        // The base goes first: it creates the fresh preferences store and starts collecting the
        // log.
        AdsWorld::SetUp();
        Settings settings;
        settings.Set("app.identifier", "com.test.trucks");
        settings.Set("share.url", "https://share.test.invalid/dinohaul");
        settings.Set("social.facebook", "https://facebook.test.invalid/dinohaul");
        settings.Set("social.twitter", "https://twitter.test.invalid/dinohaul");
        settings.Set("social.instagram", "https://instagram.test.invalid/dinohaul");
        settings.Set("social.youtube", "https://youtube.test.invalid/dinohaul");
        Settings::SetCurrent(settings);
        // Services and networks are handed over as pointers to members of this fixture. The base
        // TearDown drops the runtime and then withdraws them, before the members are destroyed.
        sdk::Services::Install({.device = &device, .webView = &webView});
        AdManager::SetNetworks(&networks);
    }

    // The game's first scene and a stand-in menu with a rate button; the first frame has run.
    void Boot() {
        // Startup is scene 0, the one Start loads. MenuScene is only registered here and is
        // entered when the ad manager loads it.
        Start({{"Startup", content::BuildFirstScene}, {"MenuScene", [] {
                                                           GameObject* menu = GameObject::Create("RateUsBtn");
                                                           menu->AddComponent<Button>();
                                                           menu->AddComponent<RateBtnHandler>();
                                                       }}});
        ASSERT_NE(CallbacksController::instance, nullptr);
    }
    void BootPastWelcome() {
        // The mark must be stored before Boot, which already runs the first frame: without it the
        // gift page is up when Boot returns, and the menu waits for it.
        Prefs::SetString("IsGotWelcomeGift", "true");
        Boot();
    }

    int Coins() const { return Prefs::GetInt("TotalCoins", 0); }

    // The active object at `path` ("CoinsAddedPopUp/CloseBtn": CloseBtn below CoinsAddedPopUp).
    static GameObject* At(std::string_view path) {
        // Only the first slash splits the path: "CoinsAddedPopUp/Panel/Desc" looks up
        // CoinsAddedPopUp in the scene and passes "Panel/Desc" to FindChild. Without a slash the
        // whole path is the object's name.
        const std::size_t slash = path.find('/');
        GameObject* o = GameObject::Find(path.substr(0, slash));
        if (!o || slash == std::string_view::npos) return o;
        GameObject* child = o->FindChild(path.substr(slash + 1));
        // A child that is switched on below a hidden parent counts as not shown.
        return child && child->activeInHierarchy() ? child : nullptr;
    }
    static bool Shown(std::string_view path) { return At(path) != nullptr; }
    static std::string TextOf(std::string_view path) {
        GameObject* o = At(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        // A missing text gives a message, not an empty string, because some grants are expected to
        // leave the thank-you line empty and the two must not be confused.
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    static Button* ButtonAt(std::string_view path) {
        GameObject* o = At(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    static bool Press(std::string_view path) {
        Button* b = ButtonAt(path);
        // False when the button is missing or hidden, and also when Click itself refuses, as it
        // does for a button that is no longer interactable.
        return b && b->Click();
    }

    // The order of these members matters: the web view takes the device's address, so the device
    // is declared before it.
    CountingNetworks networks;
    RecordingDevice device;
    sdk::sim::SimWebView webView{&device};  // its toasts are the device's, as in the game
};

// ---- coin grants ------------------------------------------------------------------------------------

TEST_F(RewardFlowTest, GrantsCreditTheBalanceAndConfirmByKind) {
    BootPastWelcome();
    struct Case {
        int coins;
        RD desc;
        RT type;
        bool popUp;
        const char* thanks;  // the thank-you line after the grant
    };
    // The reward type decides about the pop-up: WelcomeGift and WatchVideoAgain show none, Coins
    // and DoubleCoins do, even for a grant of 0. The description type picks the thank-you line.
    // Rows depend on their order: the 15-coin row expects an empty line because the Other row
    // before it left one.
    const Case cases[] = {
        {100, RD::WelcomeGift, RT::WelcomeGift, false, nullptr},
        {25, RD::WatchVideo, RT::Coins, true, "Thank you for Watching!"},
        {0, RD::Sharing, RT::Coins, true, "Thank you for Sharing!"},
        {40, RD::Rating, RT::Coins, true, "Thank you for Rating!"},
        {10, RD::Notification, RT::Coins, true, ""},
        {10, RD::Other, RT::Coins, true, ""},
        // The welcome-gift line leaves the thank-you line as the last grant set it.
        {15, RD::WelcomeGift, RT::Coins, true, ""},
        {30, RD::WatchVideo, RT::WatchVideoAgain, false, nullptr},
        {5, RD::WatchVideo, RT::DoubleCoins, true, "Thank you for Watching!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // A pop-up left open by the previous row would make a row that expects none fail.
        CoinsAddedPopUp::instance->Close();
        // The balance keeps growing from row to row, so each row checks the difference and not a
        // total.
        const int before = Coins();
        CallbacksController::instance->AddCoins(c.coins, c.desc, c.type);
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(Shown("CoinsAddedPopUp"), c.popUp);
        if (c.popUp) {
            EXPECT_EQ(TextOf("CoinsAddedPopUp/Panel/Desc"), c.thanks);
            EXPECT_EQ(TextOf("CoinsAddedPopUp/Panel/RewardDesc"), "Your reward " + std::to_string(c.coins) + " Coins");
        }
    }
}

TEST_F(RewardFlowTest, AHugeGrantStopsAtTheTopOfTheBalance) {
    BootPastWelcome();
    // 2,000,000,000 plus 500,000,000 is more than an int holds (2,147,483,647), so the sum has to
    // be cut off at that limit and not wrap to a negative balance.
    Prefs::SetInt("TotalCoins", 2'000'000'000);
    CallbacksController::instance->AddCoins(500'000'000, RD::Notification, RT::Coins);
    EXPECT_EQ(Coins(), std::numeric_limits<int>::max());
    CallbacksController::instance->AddCoins(-100, RD::Other, RT::Coins);  // a negative grant takes coins
    EXPECT_EQ(Coins(), std::numeric_limits<int>::max() - 100);
}

TEST_F(RewardFlowTest, DefaultVideoRewardPaysOnlyCoins) {
    BootPastWelcome();
    struct Case {
        RT type;
        bool rewarded;
        int credited;
        const char* line;
    };
    // Of these types only Coins pays here, and only for a video watched to its end. DoubleCoins
    // and Resume just write their log line. A null line means that the log is not checked for that
    // row.
    const Case cases[] = {
        {RT::Coins, true, 70, "------ Give coins as reward"},
        {RT::Coins, false, 0, nullptr},
        {RT::DoubleCoins, true, 0, "----- Give Double coins as reward"},
        {RT::Resume, true, 0, "----- Resume Game play"},
        {RT::WelcomeGift, true, 0, nullptr},
        {RT::WatchVideoAgain, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CoinsAddedPopUp::instance->Close();
        log.clear();
        const int before = Coins();
        // The request fixes the amount and the type; the next call plays the end of the video,
        // which pays according to them.
        am().ShowRewardVideo(70, c.type);
        am().VideoWatchedSuccessfully(c.rewarded);
        EXPECT_EQ(Coins(), before + c.credited);
        EXPECT_EQ(Shown("CoinsAddedPopUp"), c.credited > 0);
        if (c.line) {
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
    }
}

TEST_F(RewardFlowTest, AnotherVideoFromThePopUpPaysWithToastsAndNoSecondPopUp) {
    BootPastWelcome();
    // The offer of 50 differs from the grant of 20 that opens the pop-up, and the balance is read
    // after that grant, so only the second video's payment shows in the difference.
    am().RewardToWatchAnotherVideo = 50;
    CallbacksController::instance->AddCoins(20, RD::WatchVideo, RT::Coins);
    const int before = Coins();

    // Skipped: nothing is paid and the offer stays.
    ASSERT_TRUE(Press("CoinsAddedPopUp/Panel/WatchVideoBtn"));
    EXPECT_EQ(networks.videos, 1);
    am().VideoWatchedSuccessfully(false);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Shown("CoinsAddedPopUp"));
    EXPECT_TRUE(device.toasts.empty());

    ASSERT_TRUE(Press("CoinsAddedPopUp/Panel/WatchVideoBtn"));
    am().VideoWatchedSuccessfully(true);
    EXPECT_EQ(Coins(), before + 50);
    EXPECT_FALSE(Shown("CoinsAddedPopUp"));
    // The texts differ only in the capital C, which tells the two toasts apart. Their order is
    // checked as well: the first comes while the pop-up is still up, the second after it has
    // closed.
    ASSERT_EQ(device.toasts.size(), 2u);
    EXPECT_EQ(device.toasts[0].text, "50 coins added successfully");
    EXPECT_TRUE(device.toasts[0].popUpShown);
    EXPECT_EQ(device.toasts[1].text, "50 Coins added successfully");
    EXPECT_FALSE(device.toasts[1].popUpShown);  // closed between the two
}

TEST_F(RewardFlowTest, TheCloseButtonGrowsInAfterTwoAndAHalfSeconds) {
    BootPastWelcome();
    CallbacksController::instance->AddCoins(20, RD::WatchVideo, RT::Coins);
    GameObject* close = At("CoinsAddedPopUp/Panel/CloseBtn");
    ASSERT_NE(close, nullptr);
    // 2.4 seconds are 144 frames, just short of the delay, so the scale must still be exactly 0.
    // One more second leaves room for the delay and the growth to finish.
    Seconds(2.4);
    EXPECT_FLOAT_EQ(close->transform().localScale.x, 0);
    EXPECT_FLOAT_EQ(close->transform().localScale.y, 0);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(close->transform().localScale.x, 1);
    // Reopened at once: the tween starts over from nothing.
    CallbacksController::instance->AddCoins(20, RD::WatchVideo, RT::Coins);
    Frames(1);
    EXPECT_FLOAT_EQ(close->transform().localScale.x, 0);
    // The press works while the button is still scaled to 0, since the lookup asks whether it is
    // active and not how large it is.
    ASSERT_TRUE(Press("CoinsAddedPopUp/Panel/CloseBtn"));
    EXPECT_FALSE(Shown("CoinsAddedPopUp"));
}

TEST_F(RewardFlowTest, DelayedGrantsOutliveTheSceneThatAskedForThem) {
    BootPastWelcome();
    const int before = Coins();
    // Two calls carry coins and two carry 0, so the expected credit is 20 + 5 = 25. A call with 0
    // still opens its address and sets its mark.
    am().FBLike(20);
    am().TwitterFollow(0);
    am().InstagramFollow(5);
    am().YoutubeSubscribe(0);
    EXPECT_EQ(device.urls, (std::vector<std::string>{"https://facebook.test.invalid/dinohaul",
                                                     "https://twitter.test.invalid/dinohaul",
                                                     "https://instagram.test.invalid/dinohaul",
                                                     "https://youtube.test.invalid/dinohaul"}));
    for (const char* key : {"FacebookUsed", "TwitterUsed", "InstagramUsed", "YoutubeUsed"})
        EXPECT_EQ(Prefs::GetString(key), "true") << key;
    Seconds(8.5);  // the menu loads in between
    ASSERT_EQ(Scenes::ActiveName(), "MenuScene");
    EXPECT_EQ(Coins(), before + 25);
    // The pop-up is found with the menu active, so it has survived the scene change along with the
    // pending grants.
    EXPECT_TRUE(Shown("CoinsAddedPopUp"));
    EXPECT_EQ(TextOf("CoinsAddedPopUp/Panel/Desc"), "Thank you for Sharing!");
}

// ---- rate, share and welcome gift -------------------------------------------------------------------

TEST_F(RewardFlowTest, FewerThanFourStarsOnlyThank) {
    BootPastWelcome();
    am().RateCoins = 50;
    am().ShowRatePopUp();
    EXPECT_TRUE(Shown("RatePage"));
    // RateDesc is left unset here, so the page shows its authored text; the four-star test sets it
    // and expects that text instead.
    EXPECT_EQ(TextOf("RatePage/Panel/Desc"), "Tell us how you like it: tap the stars");  // no document yet
    for (const char* hidden : {"RatePage/Panel/RateBtn", "RatePage/Panel/ThankYouBtn", "RatePage/Panel/Star1/FillStar1"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // Five and then two: the stars stay filled and the count decides the button.
    ASSERT_TRUE(Press("RatePage/Panel/Star5"));
    EXPECT_TRUE(Shown("RatePage/Panel/RateBtn"));
    ASSERT_TRUE(Press("RatePage/Panel/Star2"));
    // Star5 fills all five, and Star2 empties none of them. The count still drops to 2, so the
    // rate button goes and the thank-you button can be pressed.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(Shown("RatePage/Panel/Star" + std::to_string(i) + "/FillStar" + std::to_string(i))) << i;
    EXPECT_FALSE(Shown("RatePage/Panel/RateBtn"));
    const int before = Coins();
    ASSERT_TRUE(Press("RatePage/Panel/ThankYouBtn"));
    EXPECT_FALSE(Shown("RatePage"));
    // The game counts as rated even though the player never went to the store.
    EXPECT_EQ(Prefs::GetString("IsRated"), "true");
    // Longer than the two seconds after which a store rating pays, so a grant wrongly queued would
    // have arrived by now.
    Seconds(3);
    EXPECT_TRUE(device.urls.empty());
    EXPECT_EQ(Coins(), before);
}

TEST_F(RewardFlowTest, FourStarsLeadToTheStoreAndPayLater) {
    BootPastWelcome();
    am().RateCoins = 50;
    am().RateDesc = "Rate the trucks!";
    am().ShowRatePopUp();
    EXPECT_EQ(TextOf("RatePage/Panel/Desc"), "Rate the trucks!");
    ASSERT_TRUE(Press("RatePage/Panel/Star4"));
    EXPECT_FALSE(Shown("RatePage/Panel/Star5/FillStar5"));
    const int before = Coins();
    // Four stars are enough for the rate button to be shown; pressing it marks the game and opens
    // the store at once, while the coins wait.
    ASSERT_TRUE(Press("RatePage/Panel/RateBtn"));
    EXPECT_EQ(Prefs::GetString("IsRated"), "true");
    // The last part is the app.identifier value given in SetUp.
    EXPECT_EQ(device.urls, (std::vector<std::string>{"market://details?id=com.test.trucks"}));
    // The waits bracket the two-second delay: nothing at 1.9 seconds, 50 coins at 2.1.
    Seconds(1.9);
    EXPECT_EQ(Coins(), before);
    Seconds(0.2);
    EXPECT_EQ(Coins(), before + 50);
    EXPECT_EQ(TextOf("CoinsAddedPopUp/Panel/Desc"), "Thank you for Rating!");
}

TEST_F(RewardFlowTest, ARateButtonGoesDeadOnceTheGameIsRated) {
    BootPastWelcome();
    Seconds(8.5);
    ASSERT_EQ(Scenes::ActiveName(), "MenuScene");
    Frames(1);
    Button* rate = ButtonAt("RateUsBtn");
    ASSERT_NE(rate, nullptr);
    EXPECT_TRUE(rate->interactable);
    ASSERT_TRUE(rate->Click());
    EXPECT_TRUE(Shown("RatePage"));
    // One star and the thank-you button are the shortest way to a rated game, with no store visit
    // and no coins pending.
    ASSERT_TRUE(Press("RatePage/Panel/Star1"));
    ASSERT_TRUE(Press("RatePage/Panel/ThankYouBtn"));
    // No frame runs between the press and this check: the button hears of the rating through
    // RateSuccessCallBack and goes dead within the press.
    EXPECT_FALSE(rate->interactable);
    // A scene loaded after the rating has its rate button dead from the start.
    Scenes::Load("MenuScene");
    Frames(2);
    // Looked up again because the earlier button belonged to the scene that the load replaced.
    Button* again = ButtonAt("RateUsBtn");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->interactable);
    EXPECT_EQ(RatePage::RateSuccessCallBack.Count(), 1u);  // the old scene's button unsubscribed
}

TEST_F(RewardFlowTest, SharingMarksTheGameAndPaysOnlyWhenTheCallWentThrough) {
    BootPastWelcome();
    struct Case {
        int shareCoins;
        bool pluginFails;
        int credited;
    };
    // The rows cover a share without a reward, a paid one, and one whose plug-in call fails and so
    // pays nothing although 30 coins are set.
    for (const Case& c : {Case{0, false, 0}, Case{30, false, 30}, Case{30, true, 0}}) {
        SCOPED_TRACE(c.shareCoins);
        // The mark is removed in each round, so finding it below proves that this press set it.
        Prefs::Current()->DeleteKey("IsFBShared");
        webView.SetFailing(c.pluginFails);
        errors.clear();
        am().ShareCoins = c.shareCoins;
        am().ShowSharePopUp();
        ASSERT_TRUE(Shown("SharePage"));
        // The simulated plug-in keeps its calls across rounds, so the check is for one more than
        // before.
        const std::size_t calls = webView.calls().size();
        const int before = Coins();
        ASSERT_TRUE(Press("SharePage/Panel/ShareBtn"));
        EXPECT_FALSE(Shown("SharePage"));
        // The mark is set even when the plug-in fails; only the payment depends on the call.
        EXPECT_EQ(Prefs::GetString("IsFBShared"), "true");
        ASSERT_EQ(webView.calls().size(), calls + 1);
        const auto& call = webView.calls().back();
        EXPECT_EQ(call.className, "com.varnu.webviewhandler.WebViewActivity");
        EXPECT_EQ(call.method, "FBShare");
        EXPECT_EQ(call.args, (std::vector<std::string>{"https://share.test.invalid/dinohaul"}));
        EXPECT_EQ(errors.size(), c.pluginFails ? 1u : 0u);
        // Long enough for the delayed payment, so a missing credit in the failing row is not just
        // a late one.
        Seconds(2.2);
        EXPECT_EQ(Coins(), before + c.credited);
        CoinsAddedPopUp::instance->Close();
    }
}

TEST_F(RewardFlowTest, TheWelcomeGiftIsClaimedOnceBeforeTheMenu) {
    Boot();
    EXPECT_TRUE(Shown("WelcomeGiftPage"));
    // The gift is marked as given as soon as the page is up, before the player claims it.
    EXPECT_EQ(Prefs::GetString("IsGotWelcomeGift"), "true");
    // Longer than the 8.5 seconds in which the other tests reach the menu, so it is the open page
    // that holds the scene back.
    Seconds(10);
    EXPECT_EQ(Scenes::ActiveName(), "Startup");  // the menu waits for the page
    Button* claim = ButtonAt("WelcomeGiftPage/Panel/ClaimBtn");
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->Click());
    // The second click is refused, which keeps the gift from being paid twice; the balance below
    // is exactly one gift, counted from an empty store.
    EXPECT_FALSE(claim->Click());
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(Coins(), content::kWelcomeGiftCoins);
    EXPECT_FALSE(Shown("WelcomeGiftPage"));
    // The gift is credited with the WelcomeGift reward type, which shows no coins pop-up.
    EXPECT_FALSE(Shown("CoinsAddedPopUp"));
    EXPECT_TRUE(Shown("AdManager/Loading"));
    // The wait for the menu starts with the claim, not with the launch: the ten seconds spent on
    // the page do not shorten it, and the loading display stays up until the menu is there.
    Seconds(8.2);
    EXPECT_EQ(Scenes::ActiveName(), "MenuScene");
    EXPECT_FALSE(Shown("AdManager/Loading"));
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace dh
