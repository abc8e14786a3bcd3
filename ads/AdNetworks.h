// What the ad manager asks of the ad network adapter, as one small interface: the manager decides
// which network goes next, the adapter decides what a network with nothing ready does. The game's
// implementation forwards to AdController::instance and does nothing while there is none; tests
// put a recorder in its place.
#pragma once

namespace dh {

class AdNetworks {
  public:
    virtual ~AdNetworks() = default;

    virtual void RequestAdmobInterstitial() = 0;
    virtual void LoadIronSourceInterstitial() = 0;
    virtual void ShowIronSourceInterstitial() = 0;
    virtual void ShowAdmobInterstitial() = 0;
    virtual void ShowEngineAdsAd() = 0;
    virtual void RequestAdmobRewardBasedVideo() = 0;
    virtual void ShowIronSourceRewardVideo() = 0;
    virtual void ShowAdmobRewardBasedVideo() = 0;
    virtual void ShowEngineAdsRewardedVideoAd() = 0;
    // The adapter's switches for EngineAds, which needs no loading, only permission.
    virtual void EnableEngineAdsInterstitial() = 0;
    virtual void EnableEngineAdsReward() = 0;
};

}  // namespace dh
