// Simulated IronSource: interstitials load on request; rewarded videos it keeps loaded by itself once
// initialised for them, a little while after each show, as long as the world gives it fill.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/IronSource.h"

namespace dh::sdk::sim {

class SimServices;

class SimIronSource : public IronSource {
public:
    explicit SimIronSource(SimServices& world);

    void Init(const std::string& appKey, IronSourceAdUnit unit) override;
    void ShouldTrackNetworkState(bool track) override { trackingNetwork_ = track; }
    void OnApplicationPause(bool isPaused) override { pauses_.push_back(isPaused); }
    bool IsInterstitialReady() const override { return interstitial_ == State::Ready; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void ValidateIntegration() override { ++validations_; }

    // What the game did with it.
    const std::string& appKey() const { return appKey_; }
    const std::vector<IronSourceAdUnit>& initialisedUnits() const { return units_; }
    bool trackingNetwork() const { return trackingNetwork_; }
    const std::vector<bool>& pauses() const { return pauses_; }
    int validations() const { return validations_; }
    void EndRun();

private:
    enum class State { Idle, Loading, Ready };
    bool VideoInitialised() const;
    void ScheduleVideoReload();

    SimServices& world_;
    std::string appKey_;
    std::vector<IronSourceAdUnit> units_;
    bool trackingNetwork_ = false;
    std::vector<bool> pauses_;
    int validations_ = 0;
    State interstitial_ = State::Idle;
    double videoAvailableAt_ = 0;  // the simulation's clock; a show makes it load the next
    bool videoShowing_ = false;
};

}  // namespace dh::sdk::sim
