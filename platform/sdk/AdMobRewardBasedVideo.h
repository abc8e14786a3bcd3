// AdMob's shared rewarded-video object: one load at a time for an ad unit, shown once per load.
#pragma once

#include <string>

#include "platform/sdk/AdMob.h"
#include "platform/sdk/SdkEvent.h"

namespace dh::sdk {

struct AdMobReward {
    std::string Type;
    double Amount = 0;
};

class AdMobRewardBasedVideo {
public:
    virtual ~AdMobRewardBasedVideo() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<AdMobReward> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

}  // namespace dh::sdk
