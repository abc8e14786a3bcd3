// One AdMob interstitial for one ad unit: loaded once, shown once, then destroyed.
#pragma once

#include <string>

#include "platform/sdk/AdMob.h"
#include "platform/sdk/SdkEvent.h"

namespace dh::sdk {

class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;  // the service's message
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

}  // namespace dh::sdk
