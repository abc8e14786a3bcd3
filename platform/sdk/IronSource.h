// The IronSource service: one app key, interstitials loaded on request, rewarded videos that it keeps
// loaded by itself. Its events come from the service's own threads.
#pragma once

#include <string>

#include "platform/sdk/SdkEvent.h"

namespace dh::sdk {

enum class IronSourceAdUnit { RewardedVideo, Interstitial };

// Comes with the interstitial's load and show failures and with the rewarded video's show failure.
struct IronSourceError {
    int code = 0;
    std::string description;
};

// Handed over with the rewarded event only; the other rewarded-video events don't say which
// placement they concern.
struct IronSourcePlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

class IronSource {
public:
    virtual ~IronSource() = default;
    virtual void Init(const std::string& appKey, IronSourceAdUnit unit) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    // A call into the service, unlike the event of the same name in DeviceSystem.
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    // Returns nothing: how the showing went is told by the succeeded and failed events below.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void ValidateIntegration() = 0;

    // Handlers that touch components need to get to the main thread first, for example through
    // AnswerRelay.
    Event<> onInterstitialAdReadyEvent;
    Event<IronSourceError> onInterstitialAdLoadFailedEvent;
    Event<> onInterstitialAdShowSucceededEvent;
    Event<IronSourceError> onInterstitialAdShowFailedEvent;
    Event<> onInterstitialAdClickedEvent;
    Event<> onInterstitialAdOpenedEvent;
    Event<> onInterstitialAdClosedEvent;

    Event<> onRewardedVideoAdOpenedEvent;
    Event<> onRewardedVideoAdClosedEvent;
    // Carries the new availability. There is no load call for rewarded videos, so this event and
    // IsRewardedVideoAvailable are how the game learns of one.
    Event<bool> onRewardedVideoAvailabilityChangedEvent;
    Event<> onRewardedVideoAdStartedEvent;
    Event<> onRewardedVideoAdEndedEvent;
    Event<IronSourcePlacement> onRewardedVideoAdRewardedEvent;
    Event<IronSourceError> onRewardedVideoAdShowFailedEvent;
};

}  // namespace dh::sdk
