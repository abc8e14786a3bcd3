// The game's AdNetworks: every request goes to AdController::instance, and nothing happens while
// the first scene has no adapter (a scene opened on its own, a tool).
#include "ads/AdController.h"
#include "ads/AdNetworks.h"

namespace dh {

namespace {

// Forwards the ad manager's requests to the adapter of the moment. Each call looks up
// AdController::instance again and keeps no pointer, so it follows a change of adapter and does
// nothing when there is none. The object has no state of its own, which lets one shared instance
// serve the whole program.
class AdControllerNetworks final : public AdNetworks {
  public:
    void RequestAdmobInterstitial() override {
        if (auto* a = AdController::instance) a->RequestAdmobInterstitial();
    }
    void LoadIronSourceInterstitial() override {
        if (auto* a = AdController::instance) a->LoadIronSourceInterstitial();
    }
    void ShowIronSourceInterstitial() override {
        if (auto* a = AdController::instance) a->ShowIronSourceInterstitial();
    }
    void ShowAdmobInterstitial() override {
        if (auto* a = AdController::instance) a->ShowAdmobInterstitial();
    }
    void ShowEngineAdsAd() override {
        if (auto* a = AdController::instance) a->ShowEngineAdsAd();
    }
    void RequestAdmobRewardBasedVideo() override {
        if (auto* a = AdController::instance) a->RequestAdmobRewardBasedVideo();
    }
    void ShowIronSourceRewardVideo() override {
        if (auto* a = AdController::instance) a->ShowIronSourceRewardVideo();
    }
    void ShowAdmobRewardBasedVideo() override {
        if (auto* a = AdController::instance) a->ShowAdmobRewardBasedVideo();
    }
    void ShowEngineAdsRewardedVideoAd() override {
        if (auto* a = AdController::instance) a->ShowEngineAdsRewardedVideoAd();
    }
    void EnableEngineAdsInterstitial() override {
        // The switch is written straight into the adapter, and this interface can only turn it on.
        // A call made while there is no adapter is lost, not remembered for a later one.
        if (auto* a = AdController::instance) a->IsEnableEngineAdsInterstital = true;
    }
    void EnableEngineAdsReward() override {
        if (auto* a = AdController::instance) a->IsEnableEngineAdsReward = true;
    }
};

}  // namespace

AdNetworks& GameAdNetworks() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. AdManager::Networks uses it whenever no override has been set.
    static AdControllerNetworks networks;
    return networks;
}

}  // namespace dh
