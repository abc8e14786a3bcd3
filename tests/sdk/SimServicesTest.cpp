// The simulated services on their own: loads take their time, events leave on the worker thread,
// a removed handler is never called again, and the end of a run drops what was on screen and in
// flight but keeps the world's settings.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/sim/SimAdMob.h"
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

}  // namespace
}  // namespace dh::sdk::sim
