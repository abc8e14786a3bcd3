// The simulated services' world and clock.
#include "platform/sdk/sim/SimServices.h"

#include <algorithm>

#include "platform/sdk/sim/SimAdMob.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimEngineAds.h"
#include "platform/sdk/sim/SimIronSource.h"
#include "platform/sdk/sim/SimWebView.h"

namespace dh::sdk::sim {

std::string_view NetworkName(Network network) {
    switch (network) {
        case Network::AdMob: return "admob";
        case Network::IronSource: return "ironsource";
        case Network::EngineAds: return "engineads";
    }
    return "?";
}

SimServices::SimServices(SimTiming timing)
    : timing_(timing),
      admob_(std::make_unique<SimAdMob>(*this)),
      ironSource_(std::make_unique<SimIronSource>(*this)),
      engineAds_(std::make_unique<SimEngineAds>(*this)),
      device_(std::make_unique<SimDevice>()),
      webView_(std::make_unique<SimWebView>()) {
    // A device as it usually is: every network has something to give.
    for (Network n : {Network::AdMob, Network::IronSource, Network::EngineAds}) {
        interstitial_[n] = true;
        video_[n] = VideoFill::Ready;
        order_[n] = RewardOrder::BeforeClose;
    }
}

SimServices::~SimServices() { worker_.Flush(); }

sdk::Services::Set SimServices::AsServices() {
    return {admob_.get(), ironSource_.get(), engineAds_.get(), device_.get(), webView_.get()};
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
    timers_.push_back({now_ + std::max(0.0, seconds), nextOrder_++, std::move(work)});
}

void SimServices::Tick(double realSeconds) {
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
        Work work = std::move(due->work);
        timers_.erase(due);
        work();
    }
}

void SimServices::ShowFullScreen(Network network, AdKind kind, double seconds, Work opened, Work closed) {
    ++shown_[{network, kind}];
    fullScreen_ = true;
    DeviceSystem* device = device_.get();
    Deliver([device] { device->OnApplicationPause.Raise(true); });
    Deliver(std::move(opened));
    After(seconds, [this, device, closed = std::move(closed)] {
        fullScreen_ = false;
        Deliver([device] { device->OnApplicationPause.Raise(false); });
        Deliver(closed);
    });
}

void SimServices::EndRun() {
    worker_.Flush();
    timers_.clear();
    fullScreen_ = false;
    admob_->EndRun();
    ironSource_->EndRun();
    engineAds_->EndRun();
}

}  // namespace dh::sdk::sim
