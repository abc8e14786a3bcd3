// The simulated services on their own: loads take their time, events leave on the worker thread,
// a removed handler is never called again, the end of a run drops what was on screen and in flight
// but keeps the world's settings, ads the host ends send the events of the outcome it chose, and
// the host's feed of toasts and addresses leaves the records the checks take alone.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AdMobInterstitial.h"
#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/EngineAds.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/sim/SimAdMob.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimEngineAds.h"
#include "platform/sdk/sim/SimIronSource.h"
#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {
namespace {

TEST(SimServicesTest, LoadsTakeTheirTimeAndEventsLeaveOnTheWorker) {
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    std::atomic<int> loaded{0};
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    auto& video = sim.admob().RewardBasedVideo();
    video.OnAdLoaded.Add([&] {
        onMain = std::this_thread::get_id() == main;
        ++loaded;
    });
    video.LoadAd({}, "unit");
    sim.Tick(0.2);
    sim.Flush();
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(loaded, 0);
    sim.Tick(0.1);
    sim.Flush();
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(onMain);
}

TEST(SimServicesTest, FullScreenAdStaysUpForItsTimeAndIsRecorded) {
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    sim.ironSource().Init("key", IronSourceAdUnit::Interstitial);
    sim.ironSource().LoadInterstitial();
    sim.Tick(0.3);
    ASSERT_TRUE(sim.ironSource().IsInterstitialReady());
    sim.ironSource().ShowInterstitial();
    EXPECT_TRUE(sim.FullScreenUp());
    sim.Tick(0.9);
    EXPECT_TRUE(sim.FullScreenUp());
    sim.Tick(0.2);
    EXPECT_FALSE(sim.FullScreenUp());
    EXPECT_EQ(sim.TakeShown(Network::IronSource, AdKind::Interstitial), 1);
    EXPECT_EQ(sim.TakeShown(Network::IronSource, AdKind::Interstitial), 0);  // since the last check
    EXPECT_FALSE(sim.ironSource().IsInterstitialReady());                   // used up
}

// Once Remove returns the handler is neither running nor called again, however busy the worker is.
TEST(SimServicesTest, RemovedHandlerIsNeverCalledAgain) {
    SimServices sim;
    auto& is = sim.ironSource();
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> removed{false};
        std::atomic<int> late{0};
        auto id = is.onRewardedVideoAdStartedEvent.Add([&] {
            if (removed) ++late;
        });
        for (int i = 0; i < 20; ++i) sim.Deliver([&is] { is.onRewardedVideoAdStartedEvent.Raise(); });
        is.onRewardedVideoAdStartedEvent.Remove(id);
        removed = true;
        sim.Flush();
        EXPECT_EQ(late, 0);
    }
}

TEST(SimServicesTest, EndOfRunDropsWhatWasInFlightAndKeepsTheSettings) {
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    sim.SetVideo(Network::AdMob, VideoFill::FailLoad);
    sim.SetInterstitial(Network::IronSource, true);
    sim.ironSource().Init("key", IronSourceAdUnit::Interstitial);
    sim.ironSource().LoadInterstitial();
    sim.Tick(0.3);
    sim.ironSource().ShowInterstitial();
    ASSERT_TRUE(sim.FullScreenUp());
    sim.EndRun();
    EXPECT_FALSE(sim.FullScreenUp());
    EXPECT_FALSE(sim.ironSource().IsInterstitialReady());
    EXPECT_TRUE(sim.ironSource().initialisedUnits().empty());
    EXPECT_EQ(sim.Video(Network::AdMob), VideoFill::FailLoad);
    EXPECT_TRUE(sim.InterstitialReady(Network::IronSource));
}

// What the networks raised, in order, from the worker thread.
class EventLog {
public:
    void Add(std::string e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// Listens to every event the network raises for an ad of that kind, loads one and shows it.
void LoadAndShow(SimServices& sim, Network network, AdKind kind, EventLog& log,
                 std::shared_ptr<AdMobInterstitial>& keep) {
    sim.device().OnApplicationPause.Add([&log](bool paused) { log.Add(paused ? "pause" : "resume"); });
    auto note = [&log](const char* e) { return [&log, e](auto&&...) { log.Add(e); }; };
    auto engineResult = [&log](ShowResult r) {
        log.Add(r == ShowResult::Finished ? "finished" : r == ShowResult::Skipped ? "skipped" : "failed");
    };
    switch (network) {
        case Network::AdMob:
            if (kind == AdKind::Interstitial) {
                keep = sim.admob().CreateInterstitial("unit");
                keep->OnAdOpening.Add(note("opening"));
                keep->OnAdClosed.Add(note("closed"));
                keep->LoadAd({});
                sim.Tick(0.3);
                keep->Show();
            } else {
                auto& v = sim.admob().RewardBasedVideo();
                v.OnAdOpening.Add(note("opening"));
                v.OnAdStarted.Add(note("started"));
                v.OnAdRewarded.Add(note("rewarded"));
                v.OnAdClosed.Add(note("closed"));
                v.LoadAd({}, "unit");
                sim.Tick(0.3);
                v.Show();
            }
            break;
        case Network::IronSource: {
            auto& is = sim.ironSource();
            is.onInterstitialAdOpenedEvent.Add(note("opened"));
            is.onInterstitialAdShowSucceededEvent.Add(note("show-succeeded"));
            is.onInterstitialAdClosedEvent.Add(note("closed"));
            is.onRewardedVideoAdOpenedEvent.Add(note("opened"));
            is.onRewardedVideoAdStartedEvent.Add(note("started"));
            is.onRewardedVideoAdEndedEvent.Add(note("ended"));
            is.onRewardedVideoAdRewardedEvent.Add(note("rewarded"));
            is.onRewardedVideoAdClosedEvent.Add(note("closed"));
            if (kind == AdKind::Interstitial) {
                is.Init("key", IronSourceAdUnit::Interstitial);
                is.LoadInterstitial();
                sim.Tick(0.3);
                is.ShowInterstitial();
            } else {
                is.Init("key", IronSourceAdUnit::RewardedVideo);
                sim.Tick(0.3);
                is.ShowRewardedVideo();
            }
            break;
        }
        case Network::EngineAds:
            sim.engineAds().Initialize("game");
            if (kind == AdKind::Interstitial)
                sim.engineAds().Show(engineResult);
            else
                sim.engineAds().Show("rewardedVideo", engineResult);
            break;
    }
}

struct HostEndCase {
    Network network;
    AdKind kind;
    RewardOrder order;
    VideoOutcome chosen;  // what the host ends it with
    std::vector<std::string> events;
};

class HostEndedAdTest : public ::testing::TestWithParam<HostEndCase> {};

// The ad stays up however long it has been on screen, and the events follow from the outcome the
// host chose at the end, not from the world's outcome when it was shown.
TEST_P(HostEndedAdTest, StaysUpUntilTheHostEndsItAndSendsTheChosenOutcomesEvents) {
    const HostEndCase& c = GetParam();
    EventLog log;  // outlives the simulation's last deliveries
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    sim.SetEnding(AdEnding::ByHost);
    sim.SetRewardOrder(c.network, c.order);
    sim.SetVideoOutcome(c.chosen == VideoOutcome::Finish ? VideoOutcome::Skip : VideoOutcome::Finish);
    std::shared_ptr<AdMobInterstitial> interstitial;
    LoadAndShow(sim, c.network, c.kind, log, interstitial);
    ASSERT_TRUE(sim.FullScreenUp());
    sim.Tick(10.0);
    sim.Flush();
    auto ad = sim.OnScreen();
    ASSERT_TRUE(ad.has_value());
    EXPECT_EQ(ad->network, c.network);
    EXPECT_EQ(ad->kind, c.kind);
    EXPECT_TRUE(ad->hostEnds);
    EXPECT_NEAR(ad->elapsed, 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(ad->seconds, c.kind == AdKind::Video ? 2.0 : 1.0);
    std::vector<std::string> whileUp = log.Take();

    EXPECT_TRUE(sim.EndFullScreen(c.chosen));
    EXPECT_FALSE(sim.FullScreenUp());
    EXPECT_FALSE(sim.EndFullScreen(c.chosen));  // nothing left to end
    sim.Tick(1.0);
    sim.Flush();
    std::vector<std::string> all = whileUp;
    for (auto& e : log.Take()) all.push_back(e);
    EXPECT_EQ(all, c.events);
    EXPECT_EQ(sim.TakeShown(c.network, c.kind), 1);
}

using N = Network;
using K = AdKind;
using O = VideoOutcome;
constexpr RewardOrder kBefore = RewardOrder::BeforeClose;
constexpr RewardOrder kAfter = RewardOrder::AfterClose;

INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, HostEndedAdTest,
    ::testing::Values(
        HostEndCase{N::AdMob, K::Video, kBefore, O::Finish, {"pause", "opening", "started", "resume", "rewarded", "closed"}},
        HostEndCase{N::AdMob, K::Video, kAfter, O::Finish, {"pause", "opening", "started", "resume", "closed", "rewarded"}},
        HostEndCase{N::AdMob, K::Video, kBefore, O::Skip, {"pause", "opening", "started", "resume", "closed"}},
        HostEndCase{N::AdMob, K::Video, kAfter, O::CloseEarly, {"pause", "opening", "started", "resume", "closed"}},
        HostEndCase{N::IronSource, K::Video, kAfter, O::Finish,
                    {"pause", "opened", "started", "resume", "ended", "closed", "rewarded"}},
        HostEndCase{N::IronSource, K::Video, kBefore, O::Finish,
                    {"pause", "opened", "started", "resume", "ended", "rewarded", "closed"}},
        HostEndCase{N::IronSource, K::Video, kAfter, O::Skip, {"pause", "opened", "started", "resume", "closed"}},
        HostEndCase{N::IronSource, K::Video, kAfter, O::CloseEarly, {"pause", "opened", "started", "resume", "closed"}},
        HostEndCase{N::EngineAds, K::Video, kBefore, O::Finish, {"pause", "resume", "finished"}},
        HostEndCase{N::EngineAds, K::Video, kBefore, O::Skip, {"pause", "resume", "skipped"}},
        HostEndCase{N::EngineAds, K::Video, kBefore, O::CloseEarly, {"pause", "resume", "skipped"}},
        HostEndCase{N::AdMob, K::Interstitial, kBefore, O::Finish, {"pause", "opening", "resume", "closed"}},
        HostEndCase{N::IronSource, K::Interstitial, kBefore, O::Finish,
                    {"pause", "opened", "show-succeeded", "resume", "closed"}},
        HostEndCase{N::EngineAds, K::Interstitial, kBefore, O::Finish, {"pause", "resume", "finished"}}),
    [](const ::testing::TestParamInfo<HostEndCase>& param) {
        const HostEndCase& c = param.param;
        const char* outcome = c.chosen == O::Finish ? "Finish" : c.chosen == O::Skip ? "Skip" : "CloseEarly";
        return std::string(NetworkName(c.network)) + (c.kind == K::Video ? "Video" : "Interstitial") + outcome +
               (c.order == kAfter ? "RewardAfterClose" : "") + "_" + std::to_string(param.index);
    });

// A video the world makes fail still fails at once: there is nothing for the host to end.
TEST(SimServicesTest, FailingVideoEndsByItselfWhenTheHostEndsAds) {
    EventLog log;
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    sim.SetEnding(AdEnding::ByHost);
    sim.SetVideoOutcome(VideoOutcome::Fail);
    std::shared_ptr<AdMobInterstitial> unused;
    LoadAndShow(sim, Network::AdMob, AdKind::Video, log, unused);
    ASSERT_TRUE(sim.OnScreen().has_value());
    EXPECT_FALSE(sim.OnScreen()->hostEnds);
    sim.Tick(0.01);
    sim.Flush();
    EXPECT_FALSE(sim.FullScreenUp());
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"pause", "opening", "resume", "closed"}));
}

// After an IronSource video the host ended, the network loads the next one as after a timed one.
TEST(SimServicesTest, IronSourceLoadsTheNextVideoOnceTheHostEndedOne) {
    EventLog log;
    SimServices sim(SimTiming{0.25, 1.0, 2.0});
    sim.SetEnding(AdEnding::ByHost);
    std::shared_ptr<AdMobInterstitial> unused;
    LoadAndShow(sim, Network::IronSource, AdKind::Video, log, unused);
    EXPECT_FALSE(sim.ironSource().IsRewardedVideoAvailable());
    sim.Tick(5.0);
    EXPECT_FALSE(sim.ironSource().IsRewardedVideoAvailable());  // still on screen
    sim.EndFullScreen(VideoOutcome::Skip);
    sim.Tick(0.2);
    EXPECT_FALSE(sim.ironSource().IsRewardedVideoAvailable());
    sim.Tick(0.1);
    EXPECT_TRUE(sim.ironSource().IsRewardedVideoAvailable());
}

// The host's feed sees every toast and address in order, and neither it nor the checks' records take
// anything from the other.
TEST(SimServicesTest, HostFeedLeavesTheRecordsAlone) {
    SimServices sim;
    SimDevice& device = sim.device();
    device.ShowToast("before the feed");
    EXPECT_TRUE(device.TakeHostFeed().empty());  // off until a host reads it
    device.SetHostFeed(true);
    device.ShowToast("Loading");
    device.OpenURL("https://dinohaul.example/follow");
    device.ShowToast("Loading");
    auto feed = device.TakeHostFeed();
    ASSERT_EQ(feed.size(), 3u);
    EXPECT_EQ(feed[0].kind, SimDevice::Shown::Toast);
    EXPECT_EQ(feed[0].text, "Loading");
    EXPECT_EQ(feed[1].kind, SimDevice::Shown::Url);
    EXPECT_EQ(feed[1].text, "https://dinohaul.example/follow");
    EXPECT_EQ(feed[2].kind, SimDevice::Shown::Toast);
    EXPECT_TRUE(device.TakeHostFeed().empty());
    EXPECT_EQ(device.TakeToasts(), (std::vector<std::string>{"before the feed", "Loading", "Loading"}));
    EXPECT_EQ(device.TakeOpenedUrls(), (std::vector<std::string>{"https://dinohaul.example/follow"}));
    device.ShowToast("after");
    EXPECT_EQ(device.TakeToasts(), (std::vector<std::string>{"after"}));
    ASSERT_EQ(device.TakeHostFeed().size(), 1u);  // taking the records left the feed its copy
}

}  // namespace
}  // namespace dh::sdk::sim
