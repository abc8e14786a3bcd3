// The simulated services' world and clock.
#include "platform/sdk/sim/SimServices.h"

#include <algorithm>

#include "platform/sdk/sim/SimAdMob.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimEngineAds.h"
#include "platform/sdk/sim/SimFacebook.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/sdk/sim/SimIronSource.h"
#include "platform/sdk/sim/SimPush.h"
#include "platform/sdk/sim/SimWebView.h"

namespace dh::sdk::sim {

// Holds the settings the simulated services ask for, the clock they are timed by and the stack of
// full-screen ads. A service sets timers with `After`, and `Tick` moves the clock and runs those
// that are due. `ShowFullScreen` puts an ad up, and either its timer or the host's `EndFullScreen`
// leads to `EndUp`, which takes it down and calls the service back. Events for the game go through
// `Deliver`, whereas timers and the end callback run directly in the caller.
std::string_view NetworkName(Network network) {
    switch (network) {
        case Network::AdMob: return "admob";
        case Network::IronSource: return "ironsource";
        case Network::EngineAds: return "engineads";
    }
    return "?";
}

// Members are built in the order they are declared, so `device_` must stay declared before
// `webView_`, which takes its pointer. A new network has to join the loop below, because the
// getters use `at`, which throws for a missing key.
SimServices::SimServices(SimTiming timing)
    : timing_(timing),
      admob_(std::make_unique<SimAdMob>(*this)),
      ironSource_(std::make_unique<SimIronSource>(*this)),
      engineAds_(std::make_unique<SimEngineAds>(*this)),
      device_(std::make_unique<SimDevice>()),
      webView_(std::make_unique<SimWebView>(device_.get())),
      push_(std::make_unique<SimPush>(*this)),
      gameServices_(std::make_unique<SimGameServices>(*this)),
      facebook_(std::make_unique<SimFacebook>(*this)) {
    device_->SetWorldClock([this] { return now_; });
    // A device as it usually is: every network has something to give.
    for (Network n : {Network::AdMob, Network::IronSource, Network::EngineAds}) {
        interstitial_[n] = true;
        video_[n] = VideoFill::Ready;
        order_[n] = RewardOrder::BeforeClose;
    }
}

// Queued work holds plain pointers to the services, so it is flushed while they still exist.
SimServices::~SimServices() { worker_.Flush(); }

sdk::Services::Set SimServices::AsServices() {
    return {admob_.get(),   ironSource_.get(),   engineAds_.get(), device_.get(),
            webView_.get(), push_.get(), gameServices_.get(), facebook_.get()};
}

void SimServices::SetDataFolder(const std::filesystem::path& folder) {
    push_->SetDataFile(folder / "push-notifications.txt");
    gameServices_->SetDataFile(folder / "game-services.txt");
}

void SimServices::SetInterstitial(Network network, bool ready) { interstitial_[network] = ready; }
void SimServices::SetVideo(Network network, VideoFill fill) { video_[network] = fill; }
void SimServices::SetVideoOutcome(VideoOutcome outcome) { outcome_ = outcome; }
void SimServices::SetRewardOrder(Network network, RewardOrder order) { order_[network] = order; }
bool SimServices::InterstitialReady(Network network) const { return interstitial_.at(network); }
VideoFill SimServices::Video(Network network) const { return video_.at(network); }
RewardOrder SimServices::Order(Network network) const { return order_.at(network); }

int SimServices::Shown(Network network, AdKind kind) const {
    auto it = shown_.find({network, kind});
    return it == shown_.end() ? 0 : it->second;
}

int SimServices::TakeShown(Network network, AdKind kind) { return std::exchange(shown_[{network, kind}], 0); }

void SimServices::After(double seconds, Work work) {
    // A negative delay counts as 0, and even then the work waits for the loop in `Tick`. The order
    // number keeps timers due at the same moment in the order they were set.
    timers_.push_back({now_ + std::max(0.0, seconds), nextOrder_++, std::move(work)});
}

void SimServices::Tick(double realSeconds) {
    // The clock jumps first: from 10, a tick of 0.5 runs timers due at 10.2 and 10.4 with the
    // clock at 10.5. If one of them sets another for 0.1 later, that is due at 10.6 and waits for
    // the next tick.
    now_ += std::max(0.0, realSeconds);
    // Due timers in the order they fall due; one may set more, which run in this tick if due.
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->due > now_ + 1e-9) continue;
            if (due == timers_.end() || it->due < due->due || (it->due == due->due && it->order < due->order))
                due = it;
        }
        if (due == timers_.end()) break;
        // Moved out and erased before it runs, because the work may add timers and so invalidate
        // the iterator.
        Work work = std::move(due->work);
        timers_.erase(due);
        work();
    }
    push_->Tick();
}

namespace {
// How long a timed ad stays up: a video only as long as the player watches it before it ends.
double TimedSeconds(AdKind kind, double seconds, VideoOutcome outcome) {
    // Of a 30 second video, Skip plays 15 and CloseEarly 7.5; an interstitial keeps its full time
    // whatever the outcome.
    if (kind == AdKind::Interstitial) return seconds;
    switch (outcome) {
        case VideoOutcome::Finish: return seconds;
        case VideoOutcome::Skip: return seconds * 0.5;
        case VideoOutcome::CloseEarly: return seconds * 0.25;
        case VideoOutcome::Fail: return 0;  // it opens and closes at once
    }
    return seconds;
}
}  // namespace

void SimServices::ShowFullScreen(Network network, AdKind kind, double seconds, VideoOutcome outcome, Work opened,
                                 End ended) {
    ++shown_[{network, kind}];
    // A failing video ends by its timer even when the host ends the others.
    const bool hostEnds = ending_ == AdEnding::ByHost && !(kind == AdKind::Video && outcome == VideoOutcome::Fail);
    const std::uint64_t serial = nextSerial_++;
    screen_.push_back({serial, {network, kind, 0, seconds, hostEnds}, now_, std::move(ended)});
    DeviceSystem* device = device_.get();
    Deliver([device] { device->OnApplicationPause.Raise(true); });
    Deliver(std::move(opened));
    if (!hostEnds)
        After(TimedSeconds(kind, seconds, outcome), [this, serial, outcome] { EndUp(serial, outcome); });
}

void SimServices::EndUp(std::uint64_t serial, VideoOutcome outcome) {
    auto it = std::find_if(screen_.begin(), screen_.end(), [serial](const Up& u) { return u.serial == serial; });
    if (it == screen_.end()) return;  // the host ended it first
    // Taken off the stack before the callback, which may show another ad. The serial finds the
    // right entry even when several are up.
    End ended = std::move(it->ended);
    screen_.erase(it);
    DeviceSystem* device = device_.get();
    Deliver([device] { device->OnApplicationPause.Raise(false); });
    ended(outcome);
}

std::optional<FullScreenAd> SimServices::OnScreen() const {
    if (screen_.empty()) return std::nullopt;
    FullScreenAd ad = screen_.back().ad;
    ad.elapsed = now_ - screen_.back().shownAt;
    return ad;
}

bool SimServices::EndFullScreen(VideoOutcome outcome) {
    if (screen_.empty()) return false;
    // An ad already on the screen can no longer fail to show, so that answer counts as closing
    // early.
    if (outcome == VideoOutcome::Fail) outcome = VideoOutcome::CloseEarly;
    TellHost({.kind = HostAction::Kind::EndFullScreen, .outcome = outcome});
    EndUp(screen_.back().serial, outcome);
    return true;
}

void SimServices::EndRun() {
    worker_.Flush();
    // Timers and ads go before the services are reset, so no load or end callback of the old run
    // reaches them afterwards. The clock and the world's settings stay.
    timers_.clear();
    screen_.clear();
    admob_->EndRun();
    ironSource_->EndRun();
    engineAds_->EndRun();
    webView_->EndRun();
    push_->EndRun();
    gameServices_->EndRun();
    facebook_->EndRun();
}

}  // namespace dh::sdk::sim
