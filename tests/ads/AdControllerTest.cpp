// The ad networks' adapter against the simulated networks: the fallback chains over which networks
// have something to give, the one-video guard, AdMob's single reload, the orders of the reward and
// close events, and every event reaching the main thread before it touches the adapter (this suite
// runs under ThreadSanitizer in CI, label `threads`).
#include <functional>
#include <optional>
#include <utility>

#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/sim/SimAdMob.h"
#include "platform/sdk/sim/SimEngineAds.h"
#include "platform/sdk/sim/SimIronSource.h"
#include "tests/ads/AdControllerFixture.h"

namespace dh::test {
namespace {

using sdk::sim::AdKind;
using sdk::sim::Network;
using sdk::sim::RewardOrder;
using sdk::sim::VideoFill;
using sdk::sim::VideoOutcome;

constexpr Network kNetworks[] = {Network::AdMob, Network::IronSource, Network::EngineAds};

// Which network showed an ad of `kind`, if exactly one did.
std::optional<Network> OnlyShown(AdControllerTest& t, sdk::sim::SimServices& sim, AdKind kind) {
    std::optional<Network> found;
    int count = 0;
    for (Network n : kNetworks) {
        int c = sim.Shown(n, kind);
        count += c;
        if (c) found = n;
    }
    (void)t;
    return count == 1 ? found : std::nullopt;
}

enum class Op { IronSourceFirst, AdmobFirst, EngineAds };

// ---- interstitials ------------------------------------------------------------------------------

struct InterstitialCase {
    Op op;
    bool ironSource, admob, engineAds;  // which networks have an interstitial
    bool engineEnabled;                 // the ad manager switched EngineAds on
    std::optional<Network> shown;
};

class InterstitialChain : public AdControllerTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialChain, ShowsTheFirstReadyNetworkOfItsChain) {
    const auto& c = GetParam();
    sim.SetInterstitial(Network::IronSource, c.ironSource);
    sim.SetInterstitial(Network::AdMob, c.admob);
    sim.SetInterstitial(Network::EngineAds, c.engineAds);
    ads->IsEnableEngineAdsInterstital = c.engineEnabled;
    ads->RequestAdmobInterstitial();
    ads->LoadIronSourceInterstitial();
    Run(0.5);
    switch (c.op) {
        case Op::IronSourceFirst: ads->ShowIronSourceInterstitial(); break;
        case Op::AdmobFirst: ads->ShowAdmobInterstitial(); break;
        case Op::EngineAds: ads->ShowEngineAdsAd(); break;
    }
    EXPECT_EQ(OnlyShown(*this, sim, AdKind::Interstitial), c.shown);
    if (c.shown) {
        EXPECT_TRUE(sim.FullScreenUp());
        Run(1.5);  // closes by itself
        EXPECT_FALSE(sim.FullScreenUp());
    }
    EXPECT_EQ(Logged("------- Interstital ads not ready to display"), c.op == Op::IronSourceFirst && !c.shown && !c.engineEnabled);
    EXPECT_TRUE(watched.empty());
    EXPECT_TRUE(toasts.empty());  // interstitials never tell the player anything
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialChain,
    ::testing::Values(
        InterstitialCase{Op::IronSourceFirst, true, true, true, true, Network::IronSource},
        InterstitialCase{Op::IronSourceFirst, false, true, true, true, Network::AdMob},
        InterstitialCase{Op::IronSourceFirst, false, false, true, true, Network::EngineAds},
        InterstitialCase{Op::IronSourceFirst, false, false, true, false, std::nullopt},
        InterstitialCase{Op::IronSourceFirst, false, false, false, true, std::nullopt},
        InterstitialCase{Op::AdmobFirst, true, true, true, true, Network::AdMob},
        InterstitialCase{Op::AdmobFirst, true, false, true, true, Network::IronSource},
        InterstitialCase{Op::AdmobFirst, false, false, true, true, Network::EngineAds},
        InterstitialCase{Op::AdmobFirst, false, false, false, false, std::nullopt},
        InterstitialCase{Op::EngineAds, true, true, true, false, Network::EngineAds},
        InterstitialCase{Op::EngineAds, true, true, false, true, std::nullopt}));

// AdMob's interstitial goes when it closes or fails to load, so the next request starts afresh;
// a request while one is loading or loaded changes nothing.
TEST_F(AdControllerTest, AdmobInterstitialIsDroppedOnCloseAndOnFailedLoad) {
    sim.SetInterstitial(Network::AdMob, false);
    ads->RequestAdmobInterstitial();
    ads->RequestAdmobInterstitial();
    EXPECT_TRUE(Logged("------ Admob Ad Ready Already(interstitial) so returning"));
    EXPECT_EQ(sim.admob().interstitialLoads(), 1);
    Run(0.5);
    EXPECT_EQ(ads->AdmobInterstitial, nullptr);  // failed: dropped

    sim.SetInterstitial(Network::AdMob, true);
    ads->RequestAdmobInterstitial();
    Run(0.5);
    ASSERT_NE(ads->AdmobInterstitial, nullptr);
    ads->ShowAdmobInterstitial();
    Run(1.5);
    EXPECT_EQ(ads->AdmobInterstitial, nullptr);  // closed: dropped
    EXPECT_EQ(sim.admob().interstitialLoads(), 2);
}

// A failed EngineAds interstitial falls back to AdMob, then IronSource.
TEST_F(AdControllerTest, FailedEngineAdsInterstitialFallsBack) {
    sim.SetInterstitial(Network::IronSource, true);
    ads->LoadIronSourceInterstitial();
    Run(0.5);
    ads->IsEngineAdsAdRequested = true;
    ads->AdCallbackhandler(sdk::ShowResult::Failed);
    EXPECT_FALSE(ads->IsEngineAdsAdRequested);
    EXPECT_EQ(OnlyShown(*this, sim, AdKind::Interstitial), Network::IronSource);
}

// ---- rewarded videos ----------------------------------------------------------------------------

struct VideoCase {
    Op op;
    VideoFill ironSource, admob, engineAds;
    bool engineEnabled;
    std::optional<Network> shown;
    const char* toast;  // when nothing could be shown
};

class VideoChain : public AdControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoChain, ShowsTheFirstReadyNetworkAndReportsItsEndOnce) {
    const auto& c = GetParam();
    sim.SetVideo(Network::IronSource, c.ironSource);
    sim.SetVideo(Network::AdMob, c.admob);
    sim.SetVideo(Network::EngineAds, c.engineAds);
    ads->IsEnableEngineAdsReward = c.engineEnabled;
    ads->RequestAdmobRewardBasedVideo();
    Run(1.0);  // AdMob's load and its one retry, IronSource's own load
    switch (c.op) {
        case Op::IronSourceFirst: ads->ShowIronSourceRewardVideo(); break;
        case Op::AdmobFirst: ads->ShowAdmobRewardBasedVideo(); break;
        case Op::EngineAds: ads->ShowEngineAdsRewardedVideoAd(); break;
    }
    Run(3.0);
    EXPECT_EQ(OnlyShown(*this, sim, AdKind::Video), c.shown);
    if (c.shown) {
        EXPECT_EQ(watched, std::vector<bool>{true});
        EXPECT_TRUE(toasts.empty());
    } else {
        EXPECT_TRUE(watched.empty());
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
    }
    EXPECT_FALSE(ads->IsRewardVideoRequested);  // free for the next video
}

constexpr auto R = VideoFill::Ready, N = VideoFill::None, F = VideoFill::FailLoad;
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoChain,
    ::testing::Values(VideoCase{Op::IronSourceFirst, R, R, R, true, Network::IronSource, ""},
                      VideoCase{Op::IronSourceFirst, N, R, R, true, Network::AdMob, ""},
                      VideoCase{Op::IronSourceFirst, N, F, R, true, Network::EngineAds, ""},
                      VideoCase{Op::IronSourceFirst, N, N, R, false, std::nullopt, "Video not ready to display"},
                      VideoCase{Op::AdmobFirst, R, R, R, true, Network::AdMob, ""},
                      VideoCase{Op::AdmobFirst, R, F, R, true, Network::IronSource, ""},
                      VideoCase{Op::AdmobFirst, N, N, R, true, Network::EngineAds, ""},
                      VideoCase{Op::AdmobFirst, N, N, R, false, std::nullopt, "--------- Video not ready to display"},
                      VideoCase{Op::EngineAds, R, R, R, false, Network::EngineAds, ""},
                      // A failed EngineAds show falls back: IronSource, then AdMob.
                      VideoCase{Op::EngineAds, R, R, N, false, Network::IronSource, ""},
                      VideoCase{Op::EngineAds, N, R, F, false, Network::AdMob, ""},
                      VideoCase{Op::EngineAds, N, N, N, false, std::nullopt, "Video not ready to display"}));

// While a video plays every further show is refused; the first video's end is reported once.
TEST_F(AdControllerTest, OneVideoAtATime) {
    ads->RequestAdmobRewardBasedVideo();
    ads->IsEnableEngineAdsReward = true;
    Run(0.5);
    ads->ShowIronSourceRewardVideo();
    ads->ShowAdmobRewardBasedVideo();
    ads->ShowIronSourceRewardVideo();
    ads->ShowEngineAdsRewardedVideoAd();
    EXPECT_TRUE(Logged("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true"));
    EXPECT_TRUE(Logged("-------- Show IronSource Reward is returning ISRewardVideoRequested true"));
    Run(3.0);
    EXPECT_EQ(sim.Shown(Network::IronSource, AdKind::Video), 1);
    EXPECT_EQ(sim.Shown(Network::AdMob, AdKind::Video), 0);
    EXPECT_EQ(sim.Shown(Network::EngineAds, AdKind::Video), 0);
    EXPECT_EQ(watched, std::vector<bool>{true});
    EXPECT_TRUE(toasts.empty());
    ads->ShowAdmobRewardBasedVideo();  // over: the next one plays
    Run(3.0);
    EXPECT_EQ(sim.Shown(Network::AdMob, AdKind::Video), 1);
    EXPECT_EQ(watched, (std::vector<bool>{true, true}));
}

// A failed AdMob load is retried once; the second failure waits for the next request.
TEST_F(AdControllerTest, AdmobVideoLoadIsRetriedOnce) {
    sim.SetVideo(Network::AdMob, VideoFill::FailLoad);
    ads->RequestAdmobRewardBasedVideo();
    Run(2.0);
    EXPECT_EQ(sim.admob().videoLoads(), 2);
    EXPECT_EQ(ads->RequestCount, 1);
    EXPECT_FALSE(ads->IsRequestedAdmobRewardBasedVideo);
    ads->RequestAdmobRewardBasedVideo();  // the next page report
    Run(2.0);
    EXPECT_EQ(sim.admob().videoLoads(), 3);
    sim.SetVideo(Network::AdMob, VideoFill::Ready);
    ads->RequestAdmobRewardBasedVideo();
    Run(0.5);
    ASSERT_TRUE(ads->AdmobRewardBasedVideo->IsLoaded());
    ads->ShowAdmobRewardBasedVideo();
    Run(3.0);
    EXPECT_EQ(ads->RequestCount, 0);  // a watched video starts the count afresh
}

// ---- the orders of the reward and close events --------------------------------------------------

struct OrderCase {
    Network network;
    RewardOrder order;
    VideoOutcome outcome;
    bool reported;
};

class EventOrder : public AdControllerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EventOrder, TheCloseEventReportsWhatHadArrivedBeforeIt) {
    const auto& c = GetParam();
    sim.SetRewardOrder(c.network, c.order);
    sim.SetVideoOutcome(c.outcome);
    ads->RequestAdmobRewardBasedVideo();
    Run(0.5);
    int loadsBefore = sim.admob().videoLoads();
    switch (c.network) {
        case Network::AdMob: ads->ShowAdmobRewardBasedVideo(); break;
        case Network::IronSource: ads->ShowIronSourceRewardVideo(); break;
        case Network::EngineAds: ads->ShowEngineAdsRewardedVideoAd(); break;
    }
    Run(3.0);
    EXPECT_EQ(sim.Shown(c.network, AdKind::Video), 1);
    EXPECT_EQ(watched, std::vector<bool>{c.reported});
    // A late reward only marks the video rewarded; the next video's opening clears it.
    bool lateReward = c.order == RewardOrder::AfterClose && c.outcome == VideoOutcome::Finish;
    if (c.network != Network::EngineAds) {
        EXPECT_EQ(ads->IsVideoRewarded, c.reported || lateReward);
    }
    // AdMob loads its next video as soon as one closes.
    if (c.network == Network::AdMob) {
        EXPECT_EQ(sim.admob().videoLoads(), loadsBefore + 1);
    }
    EXPECT_FALSE(ads->IsRewardVideoRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrder,
    ::testing::Values(OrderCase{Network::AdMob, RewardOrder::BeforeClose, VideoOutcome::Finish, true},
                      OrderCase{Network::AdMob, RewardOrder::AfterClose, VideoOutcome::Finish, false},
                      OrderCase{Network::AdMob, RewardOrder::BeforeClose, VideoOutcome::CloseEarly, false},
                      OrderCase{Network::IronSource, RewardOrder::BeforeClose, VideoOutcome::Finish, true},
                      OrderCase{Network::IronSource, RewardOrder::AfterClose, VideoOutcome::Finish, false},
                      OrderCase{Network::IronSource, RewardOrder::BeforeClose, VideoOutcome::Skip, false},
                      OrderCase{Network::EngineAds, RewardOrder::BeforeClose, VideoOutcome::Finish, true},
                      OrderCase{Network::EngineAds, RewardOrder::BeforeClose, VideoOutcome::Skip, false}));

// After an IronSource reward that came late, the next IronSource video that closes early reports
// false: its opening cleared the stale flag.
TEST_F(AdControllerTest, LateIronSourceRewardDoesNotPayTheNextVideo) {
    sim.SetRewardOrder(Network::IronSource, RewardOrder::AfterClose);
    Run(0.5);  // IronSource has loaded its first video
    ads->ShowIronSourceRewardVideo();
    Run(3.0);
    ASSERT_TRUE(ads->IsVideoRewarded);
    sim.SetVideoOutcome(VideoOutcome::CloseEarly);
    ads->ShowIronSourceRewardVideo();
    Run(3.0);
    EXPECT_EQ(watched, (std::vector<bool>{false, false}));
}

// A failed IronSource show has no closed event: the guard is let go so later videos still play.
TEST_F(AdControllerTest, FailedIronSourceShowFreesTheGuard) {
    sim.SetVideoOutcome(VideoOutcome::Fail);
    Run(0.5);
    ads->ShowIronSourceRewardVideo();
    Run(0.5);
    EXPECT_FALSE(ads->IsRewardVideoRequested);
    EXPECT_TRUE(watched.empty());
    sim.SetVideoOutcome(VideoOutcome::Finish);
    ads->ShowIronSourceRewardVideo();
    Run(3.0);
    EXPECT_EQ(watched, std::vector<bool>{true});
}

// ---- threads and the application pause ---------------------------------------------------------

// The networks raise their events on their own thread; the adapter's state and its reports to the
// ad manager change only on the main thread, in the frames after the events.
TEST_F(AdControllerTest, EventsReachTheAdapterOnTheMainThread) {
    std::thread::id raisedOn;
    std::mutex m;
    sim.ironSource().onRewardedVideoAdClosedEvent.Add([&] {
        std::lock_guard lock(m);
        raisedOn = std::this_thread::get_id();
    });
    ads->RequestAdmobRewardBasedVideo();
    Run(0.5);
    for (int i = 0; i < 6; ++i) {
        if (i % 2) {
            ads->ShowAdmobRewardBasedVideo();
        } else {
            ads->ShowIronSourceRewardVideo();
        }
        Run(3.0);
    }
    {
        std::lock_guard lock(m);
        EXPECT_NE(raisedOn, std::thread::id{});
        EXPECT_NE(raisedOn, mainThread);
    }
    EXPECT_EQ(watched.size(), 6u);
    EXPECT_EQ(offMainThread, 0);
}

// Raises an outside event from inside a frame, after that frame's main-thread queue was delivered.
class RaiseInUpdate : public Behaviour<RaiseInUpdate> {
  public:
    std::function<void()> raise;
    void Update() override {
        if (raise) std::exchange(raise, nullptr)();
    }
};

// An adapter that goes takes its handlers off the networks' events, and an event already on its
// way to the main thread when it went reaches nothing.
TEST_F(AdControllerTest, AnAdapterThatGoesHearsNothingMore) {
    auto& closed = sim.ironSource().onRewardedVideoAdClosedEvent;
    ASSERT_EQ(closed.Count(), 1u);
    auto& raiser = GameObject::Create("Raiser")->AddComponent<RaiseInUpdate>();
    raiser.raise = [&closed] { closed.Raise(); };
    Destroy(&ads->gameObject());
    Step();  // the event is posted in Update; the adapter goes at the end of the frame
    EXPECT_EQ(closed.Count(), 0u);
    EXPECT_EQ(AdController::instance, nullptr);
    Step();  // the posted event is delivered: nobody hears it
    EXPECT_TRUE(watched.empty());
    EXPECT_FALSE(Logged("----- IronSource Reward video Closed event"));
}

// A full-screen ad pauses the application: the adapter hears it and tells IronSource, and the game
// runs no frame until the ad has gone.
TEST_F(AdControllerTest, FullScreenAdPausesTheApplication) {
    Run(0.5);
    double before = rt->clock().time;
    ads->ShowIronSourceRewardVideo();
    Run(3.0);
    EXPECT_TRUE(Logged("----------- OnApplicationPause isPaused=True"));
    EXPECT_TRUE(Logged("----------- OnApplicationPause isPaused=False"));
    EXPECT_EQ(sim.ironSource().pauses(), (std::vector<bool>{true, false}));
    EXPECT_NEAR(pausedFrames * kFrame, 2.0, 2 * kFrame);
    EXPECT_NEAR(rt->clock().time - before, 1.0, 2 * kFrame);  // 3 s of frames, 2 s of them behind the video
}

// Start initialises each network once, with the ids from the settings.
TEST_F(AdControllerTest, StartInitialisesTheNetworks) {
    EXPECT_EQ(AdController::instance, ads);
    EXPECT_EQ(sim.admob().initializedWith(), "ca-app-pub-0000000000000000/1111111111");
    EXPECT_EQ(sim.ironSource().appKey(), "1a2b3c4d");
    EXPECT_EQ(sim.engineAds().gameId(), "3000001");
    EXPECT_EQ(ads->EngineAdsPlacementId, "rewardedVideo");
    EXPECT_EQ(sim.ironSource().initialisedUnits(),
              (std::vector<sdk::IronSourceAdUnit>{sdk::IronSourceAdUnit::RewardedVideo,
                                                  sdk::IronSourceAdUnit::Interstitial}));
    EXPECT_TRUE(sim.ironSource().trackingNetwork());
    EXPECT_EQ(sim.admob().videoLoads(), 0);  // no load before the first page report
    EXPECT_NE(ads->AdmobRewardBasedVideo, nullptr);
}

}  // namespace
}  // namespace dh::test
