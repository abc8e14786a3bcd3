// The simulated services' overlays as a player meets them: what an ad on screen lets the player do
// and the outcome each choice ends it with (a reward only for a video watched to its end, nothing
// for an ad that ends by itself), the Back key closing the ad through the simulation, and toasts
// that each stay their time, one after another; and the warning that progress is not being saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/overlays/AdOverlay.h"
#include "app/desktop/overlays/OverlayList.h"
#include "app/desktop/overlays/SaveWarningOverlay.h"
#include "app/desktop/overlays/ToastOverlay.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/sim/SimIronSource.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/LogCapture.h"

namespace dh::desktop {
namespace {

using sdk::sim::AdKind;
using sdk::sim::FullScreenAd;
using sdk::sim::Network;
using sdk::sim::VideoOutcome;

struct ChoiceCase {
    const char* what;
    FullScreenAd ad;
    std::vector<std::pair<std::string, VideoOutcome>> choices;
};

TEST(AdOverlayTest, ChoicesEndTheAdWithTheirOutcome) {
    const ChoiceCase cases[] = {
        {"a scripted video", {Network::AdMob, AdKind::Video, 1.0, 2.0, false}, {}},
        {"a scripted interstitial", {Network::IronSource, AdKind::Interstitial, 0.5, 1.0, false}, {}},
        {"an interstitial", {Network::EngineAds, AdKind::Interstitial, 30.0, 1.0, true}, {{"Close", VideoOutcome::Finish}}},
        {"a video just begun",
         {Network::IronSource, AdKind::Video, 0.0, 6.0, true},
         {{"Skip", VideoOutcome::Skip}, {"Close", VideoOutcome::CloseEarly}}},
        {"a video a moment before its end",
         {Network::AdMob, AdKind::Video, 5.99, 6.0, true},
         {{"Skip", VideoOutcome::Skip}, {"Close", VideoOutcome::CloseEarly}}},
        {"a video at its end", {Network::EngineAds, AdKind::Video, 6.0, 6.0, true}, {{"Close", VideoOutcome::Finish}}},
        {"a video left on after its end", {Network::AdMob, AdKind::Video, 60.0, 6.0, true}, {{"Close", VideoOutcome::Finish}}},
    };
    for (const ChoiceCase& c : cases) {
        std::vector<std::pair<std::string, VideoOutcome>> got;
        for (const AdChoice& choice : ChoicesFor(c.ad)) got.emplace_back(std::string(choice.label), choice.outcome);
        EXPECT_EQ(got, c.choices) << c.what;
    }
}

// Back closes a video the player ends: early, with no reward, before its end; rewarded after it.
// A scripted video ends by itself, whatever the player presses.
TEST(AdOverlayTest, BackClosesTheAdTheWayItsCloseButtonDoes) {
    std::atomic<int> rewards{0}, closes{0};
    sdk::sim::SimServices sim(sdk::sim::SimTiming{0.25, 1.0, 6.0});
    auto& is = sim.ironSource();
    is.onRewardedVideoAdRewardedEvent.Add([&](const sdk::IronSourcePlacement&) { ++rewards; });
    is.onRewardedVideoAdClosedEvent.Add([&] { ++closes; });
    is.Init("key", sdk::IronSourceAdUnit::RewardedVideo);
    OverlayList overlays;
    auto& ads = static_cast<AdOverlay&>(overlays.Add(std::make_unique<AdOverlay>(nullptr)));
    ads.Attach(&sim);
    EXPECT_FALSE(overlays.TakesKeys());
    EXPECT_FALSE(overlays.Back());  // nothing on screen

    auto showVideo = [&] {
        sim.Tick(1.0);  // the next video loads
        ASSERT_TRUE(is.IsRewardedVideoAvailable());
        is.ShowRewardedVideo();
    };
    sim.SetEnding(sdk::sim::AdEnding::Timed);
    showVideo();
    EXPECT_TRUE(overlays.TakesKeys() && overlays.TakesPointer());
    EXPECT_FALSE(overlays.Back());
    EXPECT_TRUE(sim.FullScreenUp());
    sim.Tick(6.0);
    EXPECT_FALSE(sim.FullScreenUp());

    sim.SetEnding(sdk::sim::AdEnding::ByHost);
    showVideo();
    sim.Tick(3.0);
    EXPECT_TRUE(overlays.Back());
    EXPECT_FALSE(sim.FullScreenUp());
    EXPECT_FALSE(overlays.TakesKeys());

    showVideo();
    sim.Tick(6.0);
    EXPECT_TRUE(overlays.Back());
    sim.Flush();
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(rewards, 2);  // the scripted video's and the one watched to its end
}

TEST(ToastOverlayTest, EachToastStaysItsTimeOneAfterAnother) {
    ToastOverlay toasts;
    toasts.Advance(30.0);  // a quiet while counts for no toast
    toasts.Add("first");
    toasts.Add("second");
    toasts.Advance(ToastOverlay::kSeconds - 0.1);
    EXPECT_EQ(toasts.current(), "first");
    toasts.Advance(0.2);
    EXPECT_EQ(toasts.current(), "second");
    EXPECT_LT(toasts.opacity(), 1.0f);  // fading in
    toasts.Advance(1.0);
    EXPECT_EQ(toasts.current(), "second");
    EXPECT_FLOAT_EQ(toasts.opacity(), 1.0f);
    toasts.Advance(ToastOverlay::kSeconds);
    EXPECT_EQ(toasts.current(), "");
    EXPECT_FLOAT_EQ(toasts.opacity(), 0.0f);
}

TEST(ToastOverlayTest, ALongQueueDropsItsOldestWaitingToasts) {
    ToastOverlay toasts;
    const int n = static_cast<int>(ToastOverlay::kMaxWaiting) + 3;
    for (int i = 0; i < n; ++i) toasts.Add("toast " + std::to_string(i));
    std::vector<std::string> seen;
    for (int i = 0; i < n && !toasts.current().empty(); ++i) {
        seen.push_back(toasts.current());
        toasts.Advance(ToastOverlay::kSeconds);
    }
    // The one on screen stays; of those waiting, the newest are kept.
    std::vector<std::string> expected{"toast 0"};
    for (int i = n - static_cast<int>(ToastOverlay::kMaxWaiting); i < n; ++i) expected.push_back("toast " + std::to_string(i));
    EXPECT_EQ(seen, expected);
}

// The player hears of unsaved progress: once when the game starts without a file it can save to
// (not again at each write after dismissing it), and when a write the file refuses.
TEST(SaveWarningOverlayTest, SaysWhenProgressIsNotSaved) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "dh-save-warning-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    test::LogCapture quiet;
    SaveWarningOverlay warning;

    std::ofstream(dir / "blocker") << "a file where the data folder should be";
    auto nowhere = PrefsStore::Open(dir / "blocker" / "prefs.db");
    warning.Follow(*nowhere);
    EXPECT_TRUE(warning.visible());
    EXPECT_EQ(warning.title(), "Playing without a saved game");
    EXPECT_NE(warning.detail().find("Your progress will not be saved: could not open"), std::string::npos)
        << warning.detail();
    warning.Dismiss();
    nowhere->SetInt("TotalCoins", 5);
    warning.Follow(*nowhere);
    EXPECT_FALSE(warning.visible()) << "said once";

    auto store = PrefsStore::Open(dir / "prefs.db");
    store->SetInt("TotalCoins", 1);
    warning.Follow(*store);
    EXPECT_FALSE(warning.visible()) << "a store that saves says nothing";
    {
        // The disk is full: no file of this process may grow.
        auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit capped = previous;
        capped.rlim_cur = static_cast<rlim_t>(fs::file_size(dir / "prefs.db")) + 4096;
        setrlimit(RLIMIT_FSIZE, &capped);
        store->SetString("Big", std::string(1 << 20, 'x'));
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }
    warning.Follow(*store);
    EXPECT_TRUE(warning.visible());
    EXPECT_EQ(warning.title(), "Your progress could not be saved");
    EXPECT_NE(warning.detail().find("A change did not reach the saved game: could not save the string of key 'Big'"),
              std::string::npos)
        << warning.detail();
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dh::desktop
