// Simulated AdMob. State lives on the ticking (main) thread; only events go out on the worker, each
// holding its object alive until it has been raised.
#include "platform/sdk/sim/SimAdMob.h"

#include "platform/sdk/AdMobInterstitial.h"
#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {

namespace {
// Plays an ad network inside the simulation: a load waits on the world's timer, then asks the
// world whether there is an ad and reports the result as an event. Interstitials are separate
// objects that can each be shown once, while the rewarded video is one object used again and
// again. Both follow a small state machine, and a load or show asked for in the wrong state does
// nothing.
constexpr const char* kNoFill = "No fill";
constexpr const char* kNetworkError = "Network Error";
}  // namespace

class SimAdMob::Interstitial : public AdMobInterstitial, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(SimServices& world, SimAdMob& owner) : world_(world), owner_(owner) {}

    void LoadAd(const AdRequest&) override {
        if (state_ != State::Idle) return;
        state_ = State::Loading;
        ++owner_.interstitialLoads_;
        // Held weakly so that a waiting load doesn't keep alive an ad its owner has dropped; the
        // raw `this` is used only once the lock has succeeded.
        std::weak_ptr<Interstitial> weak = shared_from_this();
        world_.After(world_.timing().loadSeconds, [this, weak] {
            auto self = weak.lock();
            if (!self || state_ != State::Loading) return;
            if (world_.InterstitialReady(Network::AdMob)) {
                state_ = State::Loaded;
                world_.Deliver([self] { self->OnAdLoaded.Raise(); });
            } else {
                state_ = State::Idle;
                world_.Deliver([self] { self->OnAdFailedToLoad.Raise(kNoFill); });
            }
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        if (state_ != State::Loaded) return;
        state_ = State::Shown;
        // The strong reference keeps the ad alive until its close event is raised, even if the
        // game drops it while it is on screen.
        auto self = shared_from_this();
        world_.ShowFullScreen(
            Network::AdMob, AdKind::Interstitial, world_.timing().interstitialSeconds, VideoOutcome::Finish,
            [self] { self->OnAdOpening.Raise(); },
            [this, self](VideoOutcome) { world_.Deliver([self] { self->OnAdClosed.Raise(); }); });
    }
    void Destroy() override { state_ = State::Destroyed; }

private:
    // Shown and Destroyed never lead back to Idle, so another ad needs a new object; a failed load
    // does return to Idle and may be tried again.
    enum class State { Idle, Loading, Loaded, Shown, Destroyed };
    SimServices& world_;
    SimAdMob& owner_;
    State state_ = State::Idle;
};

class SimAdMob::Video : public AdMobRewardBasedVideo {
public:
    explicit Video(SimServices& world) : world_(world) {}

    void LoadAd(const AdRequest&, const std::string&) override {
        if (state_ != State::Idle) return;  // one load at a time; a loaded video waits to be shown
        state_ = State::Loading;
        ++loads_;
        std::uint64_t run = run_;
        world_.After(world_.timing().loadSeconds, [this, run] {
            // The state alone isn't enough: after EndRun a new run may be loading too, and the old
            // timer would then end that load early.
            if (run != run_ || state_ != State::Loading) return;
            VideoFill fill = world_.Video(Network::AdMob);
            if (fill == VideoFill::Ready) {
                state_ = State::Loaded;
                world_.Deliver([this] { OnAdLoaded.Raise(); });
            } else {
                state_ = State::Idle;
                const char* why = fill == VideoFill::None ? kNoFill : kNetworkError;
                world_.Deliver([this, why] { OnAdFailedToLoad.Raise(why); });
            }
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        if (state_ != State::Loaded) return;
        // Idle from the start of the show, so the next video can be loaded while this one plays.
        state_ = State::Idle;
        VideoOutcome outcome = world_.Outcome();
        bool rewardAfterClose = world_.Order(Network::AdMob) == RewardOrder::AfterClose;
        auto opened = [this, outcome] {
            OnAdOpening.Raise();
            if (outcome != VideoOutcome::Fail) OnAdStarted.Raise();
        };
        // Only a video watched to its end rewards; the order of the reward and the close is the world's.
        auto ended = [this, rewardAfterClose](VideoOutcome how) {
            bool rewarded = how == VideoOutcome::Finish;
            // The reward and the close go out in one delivery, which fixes their order. A finished
            // video gives reward then close, or close then reward with AfterClose; a skipped one
            // gives only the close.
            world_.Deliver([this, rewarded, rewardAfterClose] {
                const AdMobReward reward{"coins", 1};
                if (rewarded && !rewardAfterClose) OnAdRewarded.Raise(reward);
                OnAdClosed.Raise();
                if (rewarded && rewardAfterClose) OnAdRewarded.Raise(reward);
            });
        };
        world_.ShowFullScreen(Network::AdMob, AdKind::Video, world_.timing().videoSeconds, outcome, opened, ended);
    }

    void EndRun() {
        state_ = State::Idle;
        ++run_;
    }
    int loads_ = 0;

private:
    enum class State { Idle, Loading, Loaded };
    SimServices& world_;
    State state_ = State::Idle;
    std::uint64_t run_ = 0;
};

SimAdMob::SimAdMob(SimServices& world) : world_(world), video_(std::make_unique<Video>(world)) {}
// Defined here because deleting `video_` needs the complete Video, which the header only declares.
SimAdMob::~SimAdMob() = default;

void SimAdMob::Initialize(const std::string& appId) { appId_ = appId; }

std::shared_ptr<AdMobInterstitial> SimAdMob::CreateInterstitial(const std::string&) {
    return std::make_shared<Interstitial>(world_, *this);
}

AdMobRewardBasedVideo& SimAdMob::RewardBasedVideo() { return *video_; }

std::string SimAdMob::initializedWith() const { return appId_; }
int SimAdMob::videoLoads() const { return video_->loads_; }

// Leaves the load counts as they are, so they add up across runs.
void SimAdMob::EndRun() {
    appId_.clear();
    video_->EndRun();
}

}  // namespace dh::sdk::sim
