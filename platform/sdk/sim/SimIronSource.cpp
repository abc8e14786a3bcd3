// Simulated IronSource.
#include "platform/sdk/sim/SimIronSource.h"

#include <algorithm>

#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {

// Plays an ad network against the simulated world: the world's clock times each load, its settings
// decide fill and outcome, and its `Deliver` carries the events to the game. Interstitials go
// through Idle, Loading and Ready on request, while videos load by themselves after the first
// video init and again after a show has ended. Without that init no video is ever available, so it
// has to come first.
SimIronSource::SimIronSource(SimServices& world) : world_(world) {}

void SimIronSource::Init(const std::string& appKey, IronSourceAdUnit unit) {
    // Read before the unit is added below, because `VideoInitialised` searches `units_`. A
    // repeated video init adds a duplicate entry but starts no second load.
    bool firstVideoInit = unit == IronSourceAdUnit::RewardedVideo && !VideoInitialised();
    appKey_ = appKey;
    units_.push_back(unit);
    if (firstVideoInit) ScheduleVideoReload();
}

bool SimIronSource::VideoInitialised() const {
    return std::find(units_.begin(), units_.end(), IronSourceAdUnit::RewardedVideo) != units_.end();
}

void SimIronSource::ScheduleVideoReload() {
    // With the clock at 10 and a load time of 2, videos stay unavailable until 12 even while the
    // world has fill.
    videoAvailableAt_ = world_.Now() + world_.timing().loadSeconds;
    world_.After(world_.timing().loadSeconds, [this] {
        bool available = IsRewardedVideoAvailable();
        world_.Deliver([this, available] { onRewardedVideoAvailabilityChangedEvent.Raise(available); });
    });
}

void SimIronSource::LoadInterstitial() {
    if (interstitial_ != State::Idle) return;
    interstitial_ = State::Loading;
    world_.After(world_.timing().loadSeconds, [this] {
        // `EndRun` puts the state back to Idle, and a load it cut off must not make an ad ready.
        if (interstitial_ != State::Loading) return;
        if (world_.InterstitialReady(Network::IronSource)) {
            interstitial_ = State::Ready;
            world_.Deliver([this] { onInterstitialAdReadyEvent.Raise(); });
        } else {
            interstitial_ = State::Idle;
            world_.Deliver([this] { onInterstitialAdLoadFailedEvent.Raise(IronSourceError{509, "No ads to show"}); });
        }
    });
}

void SimIronSource::ShowInterstitial() {
    if (interstitial_ != State::Ready) {
        world_.Deliver([this] { onInterstitialAdShowFailedEvent.Raise(IronSourceError{509, "No ads to show"}); });
        return;
    }
    // Used up as soon as it goes up: a second show fails, and the next load may start while this
    // ad is still on the screen.
    interstitial_ = State::Idle;
    world_.ShowFullScreen(
        Network::IronSource, AdKind::Interstitial, world_.timing().interstitialSeconds, VideoOutcome::Finish,
        [this] {
            onInterstitialAdOpenedEvent.Raise();
            onInterstitialAdShowSucceededEvent.Raise();
        },
        [this](VideoOutcome) { world_.Deliver([this] { onInterstitialAdClosedEvent.Raise(); }); });
}

bool SimIronSource::IsRewardedVideoAvailable() const {
    return VideoInitialised() && !videoShowing_ && world_.Video(Network::IronSource) == VideoFill::Ready &&
           world_.Now() >= videoAvailableAt_ - 1e-9;
}

void SimIronSource::ShowRewardedVideo() {
    VideoOutcome outcome = world_.Outcome();
    if (!IsRewardedVideoAvailable() || outcome == VideoOutcome::Fail) {
        world_.Deliver([this] { onRewardedVideoAdShowFailedEvent.Raise(IronSourceError{520, "Show Fail"}); });
        return;
    }
    videoShowing_ = true;
    bool rewardAfterClose = world_.Order(Network::IronSource) == RewardOrder::AfterClose;
    world_.ShowFullScreen(
        Network::IronSource, AdKind::Video, world_.timing().videoSeconds, outcome,
        [this] {
            onRewardedVideoAdOpenedEvent.Raise();
            onRewardedVideoAdStartedEvent.Raise();
        },
        [this, rewardAfterClose](VideoOutcome how) {
            // Finish raises ended, rewarded, closed, or ended, closed, rewarded when the order is
            // AfterClose; Skip and CloseEarly raise closed alone.
            bool rewarded = how == VideoOutcome::Finish;
            world_.Deliver([this, rewarded, rewardAfterClose] {
                const IronSourcePlacement placement{"DefaultRewardedVideo", "Virtual Item", 1};
                if (rewarded) onRewardedVideoAdEndedEvent.Raise();
                if (rewarded && !rewardAfterClose) onRewardedVideoAdRewardedEvent.Raise(placement);
                onRewardedVideoAdClosedEvent.Raise();
                if (rewarded && rewardAfterClose) onRewardedVideoAdRewardedEvent.Raise(placement);
            });
            // The shown video is used up; the next one loads now that this one is off the screen.
            videoShowing_ = false;
            ScheduleVideoReload();
        });
}

// Emptying `units_` makes the next video init count as the first again and schedule a load.
void SimIronSource::EndRun() {
    appKey_.clear();
    units_.clear();
    trackingNetwork_ = false;
    interstitial_ = State::Idle;
    videoShowing_ = false;
    videoAvailableAt_ = 0;
}

}  // namespace dh::sdk::sim
