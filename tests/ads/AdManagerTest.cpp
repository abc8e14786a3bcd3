// The ad manager in a runtime of two scenes (the first scene with the manager on its kept object,
// then the main menu), driven by hand at 60 frames a second, with a fresh preferences store, a
// device whose reachability the test sets, and the adapter replaced by a recorder of what the
// manager asked of the networks.
#include <gtest/gtest.h>

#include "tests/ads/AdManagerFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdNetworks.h"
#include "ads/AdReports.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/KeepAlive.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh {
namespace {

using test::AdManagerTest;
using test::Calls;
using Page = AdManager::PageType;

// With the default video rotation {1, 2, 3}, a request for videos gives these two calls: one for
// the AdMob entry, one for the 3, and none for the 1.
const Calls kVideoRequests = {"RequestAdmobRewardBasedVideo", "EnableEngineAdsReward"};
// What a pre-request records while the interstitial rotation {1, 2, 3} stands at index 0. Once the
// index has moved on, the first call differs, so this constant suits only a manager that has not
// yet shown an ad.
const Calls kPreRequest = {"LoadIronSourceInterstitial", "EnableEngineAdsInterstitial"};

// Takes the first list by value, so the shared constants stay unchanged. The order of the
// arguments matters, because the tests compare whole call sequences.
Calls Join(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- values before any document --------------------------------------------------------------------

TEST_F(AdManagerTest, StartsWithItsDocumentedValues) {
    BootPastWelcome();
    // A slot is on when it holds its own position counted from 1, so here the menu, level-complete
    // and level-fail slots are on and the other three are off.
    EXPECT_EQ(am().AdInPages, (std::vector<int>{1, 0, 0, 4, 0, 6}));
    EXPECT_EQ(am().RotationAdsList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(am().RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(am().AdDelay, 90);
    // Minus the cool-down of 90 s: at clock 0 the time since the last ad already counts as 0 -
    // (-90) = 90, so the first interstitial need not wait.
    EXPECT_FLOAT_EQ(am().LastAdShownTime, -90);
    EXPECT_FLOAT_EQ(am().PopUpDelayTime, 1);
    EXPECT_FLOAT_EQ(am().menuAdDelay, 1);
    EXPECT_EQ(am().VideoRewardType, AdManager::RewardType::WelcomeGift);
    EXPECT_EQ(am().AdIndexAtRAdsList, 0);  // IronSource first, after the start's walk
    EXPECT_EQ(am().AdIndexAtVideoRAdsList, 0);
    EXPECT_EQ(am().AllCommonUrl, "https://docs.test.invalid/ads2018/allcomman.xml");
    EXPECT_EQ(am().ShareUrl, "https://share.test.invalid/dinohaul");
    EXPECT_EQ(am().MenuAdUrl, "https://docs.test.invalid/ads2018/Driving.xml");
    // The fixture creates this object as "Framework"; the manager renames it while it starts.
    EXPECT_EQ(am().gameObject().name, "AdManager");
}

// The address is the documentation host from the settings, then "ads2018/" and a file name picked
// by category. The names mostly match the enumerators, but Other maps to Innovative.
TEST_F(AdManagerTest, MenuAdDocumentFollowsTheCategory) {
    using C = AdManager::GameCategory;
    const struct {
        C category;
        const char* url;
    } cases[] = {
        {C::Driving, "https://docs.test.invalid/ads2018/Driving.xml"},
        {C::Simulation, "https://docs.test.invalid/ads2018/Simulation.xml"},
        {C::Action, "https://docs.test.invalid/ads2018/Action.xml"},
        {C::Racing, "https://docs.test.invalid/ads2018/Racing.xml"},
        {C::Casual, "https://docs.test.invalid/ads2018/Casual.xml"},
        {C::Tapping, "https://docs.test.invalid/ads2018/Tapping.xml"},
        {C::Match3, "https://docs.test.invalid/ads2018/Match3.xml"},
        {C::Other, "https://docs.test.invalid/ads2018/Innovative.xml"},
        {static_cast<C>(8), ""},
    };
    for (const auto& c : cases) {
        // The category has to be set in the configure step, before the manager wakes, because the
        // address is already built when the boot returns.
        BootPastWelcome([&](AdManager& m) { m.Game_Category = c.category; });
        EXPECT_EQ(am().MenuAdUrl, c.url) << static_cast<int>(c.category);
    }
}

// ---- page reports ----------------------------------------------------------------------------------

TEST_F(AdManagerTest, PageReportsFollowTheTable) {
    // The slots do not follow the page numbers. Indexes 3, 4 and 5 belong to level complete,
    // pre-fail and level fail, while the pages are numbered 4 for level complete, 5 for level fail
    // and 6 for pre-fail; the in-game page, 3, has no slot of its own.
    const std::vector<int> defaults{1, 0, 0, 4, 0, 6}, allOn{1, 2, 3, 4, 5, 6}, allOff{0, 0, 0, 0, 0, 0};
    // The expected order is part of each row: the menu pre-requests the interstitial before it
    // asks for videos, the in-game page does it the other way round. In the row with {1, 1, 2, 3,
    // 4, 5}, the level-complete slot holds 3 instead of 4 and therefore counts as off.
    const struct {
        const char* name;
        std::vector<int> adInPages;
        int page;
        Calls calls;
    } cases[] = {
        {"menu, defaults", defaults, 0, kVideoRequests},
        {"menu, level-selection slot", {1, 2, 0, 4, 0, 6}, 0, Join(kPreRequest, kVideoRequests)},
        {"menu, upgrade slot", {1, 0, 3, 4, 0, 6}, 0, Join(kPreRequest, kVideoRequests)},
        {"level selection, defaults", defaults, 1, kVideoRequests},
        {"level selection, on", allOn, 1, Join(kVideoRequests, {"ShowIronSourceInterstitial"})},
        {"upgrade, defaults", defaults, 2, kVideoRequests},
        {"upgrade, on", allOn, 2, Join(kVideoRequests, {"ShowIronSourceInterstitial"})},
        {"in game, defaults", defaults, 3, Join(kVideoRequests, kPreRequest)},
        {"in game, pre-fail slot only", {0, 0, 0, 0, 5, 0}, 3, Join(kVideoRequests, kPreRequest)},
        {"in game, all off", allOff, 3, kVideoRequests},
        {"level complete, defaults", defaults, 4, {"ShowIronSourceInterstitial"}},
        {"level complete, off", allOff, 4, {}},
        {"level fail, defaults", defaults, 5, {"ShowIronSourceInterstitial"}},
        {"level fail, off", allOff, 5, {}},
        {"pre-fail, defaults", defaults, 6, {}},
        {"pre-fail, on", allOn, 6, {"ShowIronSourceInterstitial"}},
        {"a slot holding another number is off", {1, 1, 2, 3, 4, 5}, 4, {}},
        {"no such page", allOn, 7, {}},
    };
    for (const auto& c : cases) {
        BootPastWelcome([&](AdManager& m) { m.AdInPages = c.adInPages; });
        // The recorder belongs to the fixture and outlives each boot, so the calls of the previous
        // row must go. The log is emptied too, so that its first line below is the one written by
        // this report.
        networks.calls.clear();
        log.clear();
        am().RunActions(static_cast<Page>(c.page), 1, 0);
        Frames(1);  // the shows after a delay of 0
        EXPECT_EQ(networks.calls, c.calls) << c.name;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().rfind("----- RunActions pageType=", 0), 0u) << c.name;
    }
}

// Upgrade shares the delay of the level-selection page: with LsAdDelay at 4 and UpgradeAdDelay at
// 0.5 it still shows after 4 s.
TEST_F(AdManagerTest, EachPageWaitsItsOwnDelay) {
    const struct {
        Page page;
        float delay;
    } cases[] = {{Page::LC, 1}, {Page::LF, 2}, {Page::PreLF, 3}, {Page::LvlSelection, 4}, {Page::Upgrade, 4}};
    for (const auto& c : cases) {
        BootPastWelcome([](AdManager& m) {
            m.AdInPages = {1, 2, 3, 4, 5, 6};
            m.LcAdDelay = 1;
            m.LfAdDelay = 2;
            m.PreLfAdDelay = 3;
            m.LsAdDelay = 4;
            m.UpgradeAdDelay = 0.5f;  // read by no page
        });
        // Read after the boot, which has already run a frame, so that the delays are measured from
        // the report and not from clock 0.
        const double start = Time::time();
        networks.calls.clear();
        am().RunActions(c.page, 1, 0);
        // Checks on both sides of the due time, 0.05 s or three frames away, leave room for the
        // frame step. For a delay of 4 s they fall at 3.95 and 4.05 s after the report.
        Until(start + c.delay - 0.05);
        // Looks for the show by name rather than expecting an empty list, because level selection
        // and upgrade request videos at once, before their delayed interstitial.
        EXPECT_TRUE(std::find(networks.calls.begin(), networks.calls.end(), "ShowIronSourceInterstitial") ==
                    networks.calls.end())
            << AdManager::PageName(c.page);
        Until(start + c.delay + 0.05);
        EXPECT_EQ(networks.calls.back(), "ShowIronSourceInterstitial") << AdManager::PageName(c.page);
    }
}

// Level 2 is in both lists, level 3 only in the sharing list and level 4 in neither. A player who
// has already rated gets the share offer at level 2 instead; one who has done both, or is offline,
// gets nothing.
TEST_F(AdManagerTest, RateOrShareIsOfferedAfterChosenLevels) {
    const struct {
        bool online;
        const char* isRated;
        const char* isShared;
        int level;
        bool offered;
        const char* pending;
    } cases[] = {
        {true, nullptr, nullptr, 2, true, "ShowRatePopUp"},  // rate wins in both lists
        {true, "true", nullptr, 2, true, "ShowSharePopUp"},  {true, "true", "true", 2, false, nullptr},
        {true, nullptr, nullptr, 3, true, "ShowSharePopUp"}, {true, nullptr, nullptr, 4, false, nullptr},
        {false, nullptr, nullptr, 2, false, nullptr},
    };
    for (const auto& c : cases) {
        BootPastWelcome([](AdManager& m) {
            m.RatingPopInLevels = {1, 2};
            m.SharingPopInLevels = {2, 3};
        });
        device.reachability =
            c.online ? sdk::Reachability::ReachableViaCarrierDataNetwork : sdk::Reachability::NotReachable;
        // Written after the boot on purpose: the manager reads these flags when it is asked for a
        // pop-up, not when it starts.
        if (c.isRated) Prefs::SetString("IsRated", c.isRated);
        if (c.isShared) Prefs::SetString("IsFBShared", c.isShared);
        EXPECT_EQ(am().CheckAndDisplayPopUp(c.level), c.offered) << c.level;
        // Only the pending call is examined. PopUpDelayTime is 1 s and no frame runs here, so
        // neither pop-up method is reached.
        EXPECT_EQ(am().IsInvoking("ShowRatePopUp"),
                  c.pending && std::string_view(c.pending) == "ShowRatePopUp");
        EXPECT_EQ(am().IsInvoking("ShowSharePopUp"),
                  c.pending && std::string_view(c.pending) == "ShowSharePopUp");
        am().CancelInvoke();
        // The preferences last through the next boot of the loop. Without this reset the "true"
        // values of the third row would carry over, and the fourth row, level 3, would offer
        // nothing.
        Prefs::SetString("IsRated", "false");
        Prefs::SetString("IsFBShared", "false");
    }
}

TEST_F(AdManagerTest, LevelCompleteWithTheRatePopUpMissingStillShowsItsInterstitial) {
    BootPastWelcome([](AdManager& m) { m.RatingPopInLevels = {1}; });
    am().RunActions(Page::LC, 1, 250);
    Until(Time::time() + 1.5);  // past PopUpDelayTime: the rate call finds no pop-up and does nothing
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceInterstitial"});
    // The streamed message is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- the interstitial rule -------------------------------------------------------------------------

TEST_F(AdManagerTest, OneInterstitialPerCoolDown) {
    BootPastWelcome();
    // By clock 10 the menu scene has replaced the first one, so this also relies on the manager's
    // object being kept across the scene change.
    Until(10);
    am().RunActions(Page::LC, 1, 0);
    Frames(1);
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceInterstitial"});
    const float shownAt = am().LastAdShownTime;
    EXPECT_NEAR(shownAt, 10, 0.1);

    // Only 40 of the 90 seconds have passed since the show at about 10, so the next attempt must
    // be refused.
    Until(50);
    am().RunActions(Page::LC, 2, 0);
    Frames(1);
    EXPECT_EQ(networks.calls.size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"------- Wait for addelay or Ads Not Activated"});
    EXPECT_FLOAT_EQ(am().LastAdShownTime, shownAt);  // a refused attempt changes nothing
    EXPECT_EQ(am().AdIndexAtRAdsList, 1);

    // Just past the end of the cool-down. The report now comes from level fail, which shows that
    // the pages share one cool-down and one rotation: AdMob, at index 1, is next.
    Until(shownAt + 90 + 0.05);
    am().RunActions(Page::LF, 2, 0);
    Frames(1);
    EXPECT_EQ(networks.calls, (Calls{"ShowIronSourceInterstitial", "ShowAdmobInterstitial"}));
}

// Both delayed shows come due together after 1 s. The cool-down is tested when a show runs, not
// when it is scheduled, so the first one records its time and the second is refused.
TEST_F(AdManagerTest, TwoReportsLeaveTwoPendingShowsAndTheRuleDecidesEach) {
    BootPastWelcome([](AdManager& m) { m.LcAdDelay = 1; });
    am().RunActions(Page::LC, 1, 0);
    am().RunActions(Page::LC, 1, 0);
    Until(Time::time() + 1.1);
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceInterstitial"});
    EXPECT_EQ(errors, std::vector<std::string>{"------- Wait for addelay or Ads Not Activated"});
}

TEST_F(AdManagerTest, PendingShowsWaitWhileTheGameIsPaused) {
    BootPastWelcome([](AdManager& m) { m.LcAdDelay = 2; });
    am().RunActions(Page::LC, 1, 0);
    // Half a second of the 2 s delay passes before the pause. The 300 paused frames add nothing to
    // the game clock, because delayed calls count scaled time.
    Frames(30);
    Time::SetTimeScale(0);  // the in-level pause
    Frames(300);
    EXPECT_TRUE(networks.calls.empty());
    Time::SetTimeScale(1);
    Frames(80);  // 1.83 s of game clock since the report
    EXPECT_TRUE(networks.calls.empty());
    // 30 + 80 + 12 = 122 running frames, or about 2.03 s, which is just past the delay of 2 s.
    Frames(12);
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceInterstitial"});
}

// The results fit a walk that moves on to the next non-zero entry, wrapping at the end, but gives
// up after three steps. With {0, 0, 0, 1} the start goes from -1 to index 2 and stops on a 0; the
// next walk reaches the 1 at index 3, and the one after that goes 0, 1, 2 and stops on a 0 again.
TEST_F(AdManagerTest, RotationWalk) {
    const struct {
        std::vector<int> list;
        int firstIndex;
        Calls shows;  // five attempts; "-" is an attempt on a network that is not activated
    } cases[] = {
        {{1, 2, 3},
         0,
         {"ShowIronSourceInterstitial", "ShowAdmobInterstitial", "ShowEngineAdsAd",
          "ShowIronSourceInterstitial", "ShowAdmobInterstitial"}},
        {{0, 2, 0},
         1,
         {"ShowAdmobInterstitial", "ShowAdmobInterstitial", "ShowAdmobInterstitial", "ShowAdmobInterstitial",
          "ShowAdmobInterstitial"}},
        {{0, 0, 0, 1}, 2, {"-", "ShowIronSourceInterstitial", "-", "ShowIronSourceInterstitial", "-"}},
        {{3, 9}, 0, {"ShowEngineAdsAd", "-", "ShowEngineAdsAd", "-", "ShowEngineAdsAd"}},
        {{0}, 0, {"-", "-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        BootPastWelcome([&](AdManager& m) {
            m.RotationAdsList = c.list;
            // With no cool-down, five attempts in a row within the same frame are all accepted.
            m.AdDelay = 0;
        });
        EXPECT_EQ(am().AdIndexAtRAdsList, c.firstIndex) << testing::PrintToString(c.list);
        Calls shows;
        for (int i = 0; i < 5; ++i) {
            networks.calls.clear();
            errors.clear();
            am().ShowAd();
            if (!networks.calls.empty()) {
                shows.push_back(networks.calls.front());
            } else {
                // This message differs from the cool-down one, so "-" means that the attempt was
                // accepted but its entry named no usable network.
                EXPECT_EQ(errors, std::vector<std::string>{"----------- Ads Not Activated"});
                shows.push_back("-");
            }
        }
        EXPECT_EQ(shows, c.shows) << testing::PrintToString(c.list);
    }
}

// The start's walk leaves the index on a 0. The attempt shows nothing, yet it records the time and
// moves on to index 3, so the IronSource entry there is refused until the cool-down has passed.
TEST_F(AdManagerTest, AnAttemptOnAnInactiveNetworkStillStartsTheCoolDown) {
    BootPastWelcome([](AdManager& m) { m.RotationAdsList = {0, 0, 0, 1}; });
    Until(5);
    am().ShowAd();
    EXPECT_EQ(errors, std::vector<std::string>{"----------- Ads Not Activated"});
    EXPECT_NEAR(am().LastAdShownTime, 5, 0.05);
    EXPECT_EQ(am().AdIndexAtRAdsList, 3);
    am().ShowAd();  // cooling down now
    EXPECT_TRUE(networks.calls.empty());
    EXPECT_EQ(errors.back(), "------- Wait for addelay or Ads Not Activated");
}

// Only ShowAd reports an error, with the same text as for a running cool-down. The video show and
// the in-game page's requests pass over an empty rotation silently.
TEST_F(AdManagerTest, AnEmptyRotationShowsNothing) {
    BootPastWelcome([](AdManager& m) {
        m.RotationAdsList = {};
        m.RotationVideoAdsList = {};
    });
    am().ShowAd();
    am().ShowRewardVideo(10, AdManager::RewardType::Coins);
    am().RunActions(Page::InGame, 1, 0);
    EXPECT_TRUE(networks.calls.empty());
    EXPECT_EQ(errors, std::vector<std::string>{"------- Wait for addelay or Ads Not Activated"});
}

// ---- the pre-request -------------------------------------------------------------------------------

TEST_F(AdManagerTest, PreRequestWaitsHalfTheRemainingCoolDown) {
    BootPastWelcome();
    Until(10);
    am().ShowAd();  // IronSource; AdMob is next
    networks.calls.clear();
    networks.times.clear();

    Until(40);
    am().RequestAd();  // 60 s left: loads at 70
    EXPECT_TRUE(am().IsInvoking("RequestAdWithDelay"));
    Until(50);
    am().RequestAd();  // replaces it: 50 s left, loads at 75
    // Past 70, the due time of the first request. Silence here proves that the second request
    // cancelled it rather than adding to it.
    Until(74);
    EXPECT_TRUE(networks.calls.empty());
    Until(76);
    ASSERT_EQ(networks.calls, (Calls{"RequestAdmobInterstitial", "EnableEngineAdsInterstitial"}));
    EXPECT_NEAR(networks.times[0], 75, 0.05);

    // The cool-down ended at 100, so nothing is left to halve. AdMob is requested again because
    // loading does not advance the rotation; only an attempt to show does.
    Until(101);
    networks.calls.clear();
    am().RequestAd();  // ready: at once
    EXPECT_EQ(networks.calls, (Calls{"RequestAdmobInterstitial", "EnableEngineAdsInterstitial"}));
}

TEST_F(AdManagerTest, PreRequestNeedsTheInternet) {
    BootPastWelcome();
    device.reachability = sdk::Reachability::NotReachable;
    am().RequestAd();
    Frames(2);
    EXPECT_TRUE(networks.calls.empty());
    // An offline request is dropped, not queued: no delayed call remains that could load once the
    // connection returns.
    EXPECT_FALSE(am().IsInvoking("RequestAdWithDelay"));
    device.reachability = sdk::Reachability::ReachableViaCarrierDataNetwork;
    am().RequestAd();
    EXPECT_EQ(networks.calls, kPreRequest);
}

// IronSource is loaded only if entry 0 is not 0, and AdMob only if entry 1 is not 0, whichever
// index is current. In these rows the engine's own ads are enabled exactly when the list contains
// a 3, even if another network is next.
TEST_F(AdManagerTest, PreRequestLoadsOnlyNetworksInTheirOwnSlots) {
    const struct {
        std::vector<int> list;
        int index;
        Calls calls;
    } cases[] = {
        {{1, 2, 3}, 0, {"LoadIronSourceInterstitial", "EnableEngineAdsInterstitial"}},
        {{1, 2, 3}, 1, {"RequestAdmobInterstitial", "EnableEngineAdsInterstitial"}},
        {{1, 2, 3}, 2, {"EnableEngineAdsInterstitial"}},
        {{2, 0, 1}, 0, {}},                           // AdMob named, but its slot holds 0
        {{0, 2, 1}, 2, {}},                           // IronSource named, but its slot holds 0
        {{2, 1}, 1, {"LoadIronSourceInterstitial"}},  // the slot check only asks that entry 0 is not 0
    };
    for (const auto& c : cases) {
        BootPastWelcome([&](AdManager& m) { m.RotationAdsList = c.list; });
        // Set after the boot, because the start's walk chooses an index of its own. Calling
        // RequestAdWithDelay directly then leaves out the waiting time that RequestAd works out.
        am().AdIndexAtRAdsList = c.index;
        networks.calls.clear();
        am().RequestAdWithDelay();
        EXPECT_EQ(networks.calls, c.calls) << testing::PrintToString(c.list) << " at " << c.index;
    }
}

// ---- rewarded videos -------------------------------------------------------------------------------

TEST_F(AdManagerTest, VideoRotationAdvancesOnEveryAttempt) {
    const struct {
        std::vector<int> list;
        Calls shows;
    } cases[] = {
        {{1, 2, 3},
         {"ShowIronSourceRewardVideo", "ShowAdmobRewardBasedVideo", "ShowEngineAdsRewardedVideoAd",
          "ShowIronSourceRewardVideo"}},
        {{0, 2, 0},
         {"ShowAdmobRewardBasedVideo", "ShowAdmobRewardBasedVideo", "ShowAdmobRewardBasedVideo",
          "ShowAdmobRewardBasedVideo"}},
        {{0, 0, 0, 1}, {"ShowIronSourceRewardVideo", "ShowIronSourceRewardVideo"}},  // every other attempt
    };
    for (const auto& c : cases) {
        BootPastWelcome([&](AdManager& m) { m.RotationVideoAdsList = c.list; });
        networks.calls.clear();
        for (int i = 0; i < 4; ++i) am().ShowRewardVideoWithCallback([](bool) {});
        EXPECT_EQ(networks.calls, c.shows) << testing::PrintToString(c.list);
    }
}

TEST_F(AdManagerTest, VideoRequestsAskAdmobOncePerEntry) {
    // Both AdMob entries produce a request, the IronSource entry produces none, and the two 3s
    // together enable the engine's video ads once.
    BootPastWelcome([](AdManager& m) { m.RotationVideoAdsList = {2, 1, 2, 3, 3}; });
    networks.calls.clear();
    am().RequestRewardVideo();
    EXPECT_EQ(networks.calls, (Calls{"RequestAdmobRewardBasedVideo", "RequestAdmobRewardBasedVideo",
                                     "EnableEngineAdsReward"}));
}

TEST_F(AdManagerTest, CallbackIsCalledOnceThenTheDefaultPathTakesOver) {
    BootPastWelcome();
    std::vector<bool> heard;
    am().ShowRewardVideoWithCallback([&](bool rewarded) { heard.push_back(rewarded); });
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceRewardVideo"});
    // The callback also hears about a video that earned no reward, and that report uses it up just
    // as a rewarded one does.
    am().VideoWatchedSuccessfully(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(am().RewardSuccessEvent);
    am().VideoWatchedSuccessfully(true);  // the default path: the reward flow, absent here
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdManagerTest, SecondRequestReplacesThePendingCallback) {
    BootPastWelcome();
    std::vector<std::string> heard;
    am().ShowRewardVideoWithCallback([&](bool) { heard.push_back("first"); });
    am().ShowRewardVideoWithCallback([&](bool r) { heard.push_back(r ? "second rewarded" : "second"); });
    // Each request moves the index from 0 to 1 to 2, although no video was reported as watched in
    // between. The rotation follows attempts, not results.
    EXPECT_EQ(am().AdIndexAtVideoRAdsList, 2);  // advanced twice
    am().VideoWatchedSuccessfully(true);
    am().VideoWatchedSuccessfully(true);
    EXPECT_EQ(heard, std::vector<std::string>{"second rewarded"});
}

TEST_F(AdManagerTest, CallbackThatAsksForAnotherVideoKeepsTheNewOne) {
    BootPastWelcome();
    int second = 0;
    am().ShowRewardVideoWithCallback(
        [&](bool) { am().ShowRewardVideoWithCallback([&](bool) { ++second; }); });
    // The manager has to release the stored callback before it calls it. If it cleared the field
    // afterwards, it would wipe out the new callback that the running one has just stored.
    am().VideoWatchedSuccessfully(true);
    ASSERT_TRUE(am().RewardSuccessEvent);
    am().VideoWatchedSuccessfully(true);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(am().RewardSuccessEvent);
}

// The amount and the type are stored even though the empty rotation leaves no video to show. The
// index stays at -1, since the start's walk had no entry to land on.
TEST_F(AdManagerTest, DefaultRewardIsKeptForTheNextVideo) {
    BootPastWelcome([](AdManager& m) { m.RotationVideoAdsList = {}; });
    am().ShowRewardVideo(50, AdManager::RewardType::Coins);
    EXPECT_EQ(am().VideoRewardCoins, 50);
    EXPECT_EQ(am().VideoRewardType, AdManager::RewardType::Coins);
    EXPECT_TRUE(networks.calls.empty());
    EXPECT_EQ(am().AdIndexAtVideoRAdsList, -1);
}

TEST_F(AdManagerTest, TheAdaptersReportsReachTheManagerWhileItLives) {
    BootPastWelcome();
    std::vector<bool> heard;
    am().ShowRewardVideoWithCallback([&](bool rewarded) { heard.push_back(rewarded); });
    // The adapter does not call the manager directly: it emits these two signals, which the
    // manager listens to and turns into the reward report and the device toast.
    AdController::VideoWatched.Emit(true);
    AdController::ToastAsked.Emit("Video not ready to display");
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(device.toasts, std::vector<std::string>{"Video not ready to display"});
    Destroy(&am().gameObject());
    Frames(1);
    EXPECT_EQ(AdManager::instance, nullptr);
    // The manager must disconnect both signals when it is destroyed; otherwise a late report from
    // the adapter would call into an object that no longer exists.
    EXPECT_FALSE(AdController::VideoWatched);
    EXPECT_FALSE(AdController::ToastAsked);
}

TEST_F(AdManagerTest, TheGamesReportsReachTheManager) {
    BootPastWelcome();
    EXPECT_TRUE(adreports::HasAdManager());
    networks.calls.clear();
    adreports::InGame();
    // The in-game report asks for videos first and then pre-requests at once, since no ad has been
    // shown and no cool-down is running.
    EXPECT_EQ(networks.calls, Join(kVideoRequests, kPreRequest));
    networks.calls.clear();
    adreports::LevelComplete(2, 300);
    Frames(1);
    EXPECT_EQ(networks.calls, Calls{"ShowIronSourceInterstitial"});
    std::vector<bool> heard;
    adreports::ShowRewardVideo([&](bool rewarded) { heard.push_back(rewarded); });
    am().VideoWatchedSuccessfully(true);
    EXPECT_EQ(heard, std::vector<bool>{true});

    // The game may keep sending reports after the manager is gone. They must then do nothing,
    // rather than reach through a null instance.
    Destroy(&am().gameObject());
    Frames(1);
    EXPECT_FALSE(adreports::HasAdManager());
    networks.calls.clear();
    adreports::LevelFail(2);
    adreports::ShowRewardVideo([&](bool rewarded) { heard.push_back(rewarded); });
    Frames(1);
    EXPECT_TRUE(networks.calls.empty());
}

// ---- start-up --------------------------------------------------------------------------------------

TEST_F(AdManagerTest, FirstLaunchHandsOutTheGiftAndStillReachesTheMenu) {
    Boot();
    EXPECT_EQ(Prefs::GetString("IsGotWelcomeGift"), "true");
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 1);
    // The field holds the number of launches before this one, while the store already counts this
    // one: 0 against 1 on the first launch.
    EXPECT_EQ(am().SessionCount, 0);
    EXPECT_EQ(Count("------Give welcome gift"), 1);
    // No welcome page in this content: the gate goes on to the menu rather than waiting for a
    // page that will never close.
    EXPECT_EQ(Count("------OpenMenuScene"), 1);
    EXPECT_TRUE(Loading());
    // Without an ad image the menu opens 8 s after the start. The checks at 7.9 and 8.1 enclose
    // that moment, and the extra frame lets the scene change take effect.
    Until(7.9);
    EXPECT_EQ(Scenes::ActiveName(), "FirstScene");
    Until(8.1);
    Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), "MenuScene");
    EXPECT_TRUE(am().IsMenuLoaded);
    EXPECT_FALSE(Loading());  // hidden once the menu has loaded
    EXPECT_EQ(Count("-------- CallToOpenMenuScene IsFromXml=False"), 1);
}

TEST_F(AdManagerTest, LaterLaunchCountsAndOpensTheMenuOnce) {
    Prefs::SetInt("SessionCount", 3);
    BootPastWelcome();
    EXPECT_EQ(am().SessionCount, 3);
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 4);
    EXPECT_EQ(Count("------Give welcome gift"), 0);
    EXPECT_TRUE(Loading());
    // The menu-ad image arrives during the wait: the configuration opens the menu at once.
    Until(2);
    // Plays the part of the configuration: no delay, and true marks the call as coming from the
    // document, which is what the log line counted below records.
    am().StartCoroutine(am().OpenMenuScene(0, true));
    Frames(2);
    EXPECT_EQ(Scenes::ActiveName(), "MenuScene");
    // Runs past the 8 s at which the manager's own wait would have opened the menu. No line with
    // IsFromXml=False may appear, because the menu is already open.
    Until(9);
    EXPECT_EQ(Count("-------- CallToOpenMenuScene IsFromXml=True"), 1);
    EXPECT_EQ(Count("-------- CallToOpenMenuScene IsFromXml=False"), 0);
    // Called again (a welcome page closing late): the menu is not asked for twice.
    am().LoadFirstScene();
    EXPECT_EQ(Count("------OpenMenuScene"), 1);
}

// Adding 1 to the largest int is undefined behaviour in C++, so the manager has to test for the
// limit before it counts, not after.
TEST_F(AdManagerTest, TheLaunchCountStopsAtItsTop) {
    Prefs::SetInt("SessionCount", std::numeric_limits<int>::max());
    BootPastWelcome();
    EXPECT_EQ(am().SessionCount, std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetInt("SessionCount"), std::numeric_limits<int>::max()) << "held, not wrapped negative";
}

TEST_F(AdManagerTest, MenuOpensAtOnceWhenTheAdImageIsThere) {
    // The image has to be in place before the manager wakes, since that is when it chooses between
    // opening the menu directly and waiting 8 s. Two frames are then enough for the change of
    // scene.
    BootPastWelcome([](AdManager& m) { m.menuAdImg = std::make_shared<Texture>(); });
    Frames(2);
    EXPECT_EQ(Scenes::ActiveName(), "MenuScene");
}

}  // namespace
}  // namespace dh
