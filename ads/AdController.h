// AdController: the one place that talks to the three ad networks (AdMob, IronSource, EngineAds).
// It initialises them, loads and shows interstitials and rewarded videos for the ad manager with
// fixed fallback chains, keeps one rewarded video on screen at a time, and turns the networks'
// events into AdManager::VideoWatchedSuccessfully and AdManager::ShowToast. The networks raise their
// events on their own threads; every event is handed to the main thread before it touches a field.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Signal.h"

namespace dh::sdk {
class AdMobInterstitial;
class AdMobRewardBasedVideo;
struct AdRequest;
struct IronSourceError;
struct IronSourcePlacement;
struct AdMobReward;
enum class ShowResult : int;
}  // namespace dh::sdk

namespace dh {

class NetworkEvents;

class AdController : public Behaviour<AdController> {
public:
    static inline AdController* instance = nullptr;

    // What the adapter reports, on the main thread, to whoever listens (the ad manager connects both
    // when it wakes): a rewarded video has ended, with whether it earned its reward; and a message
    // for the player when no video could be shown. With no listener a report goes nowhere.
    static inline Signal<bool> VideoWatched;
    static inline Signal<const std::string&> ToastAsked;

    AdController();
    AdController(const AdController& other);  // the ids, not the live ads
    ~AdController() override;

    // ---- fields, in the order the scene gives them ----------------------------------------------
    std::shared_ptr<sdk::AdMobInterstitial> AdmobInterstitial;  // being loaded or ready; none otherwise
    sdk::AdMobRewardBasedVideo* AdmobRewardBasedVideo = nullptr;  // the SDK's shared object, from Start
    std::string AdmobAdUnitID;    // settings: ads.admob.interstitial_unit
    std::string AdmobRewardID;    // settings: ads.admob.rewarded_unit
    std::string EngineAdsGameID;  // settings: ads.engineads.game_id
    std::string IronSourceID;     // settings: ads.ironsource.app_key
    std::string EngineAdsPlacementId;  // settings: ads.engineads.rewarded_placement
    bool IsEngineAdsVideoRequested = false;  // an EngineAds rewarded video is on screen
    bool IsEngineAdsAdRequested = false;     // an EngineAds interstitial is on screen
    bool IsRequestedAdmobRewardBasedVideo = false;  // an AdMob video load is outstanding or unconsumed
    bool IsRewardVideoRequested = false;  // some network is showing a rewarded video
    bool IsVideoRewarded = false;         // the video now playing has earned its reward
    bool IsEnableEngineAdsInterstital = false;  // set by the ad manager (code 3 in its rotation)
    bool IsEnableEngineAdsReward = false;       // set by the ad manager (code 3 in its video rotation)
    int RequestCount = 0;  // automatic AdMob video reloads since the last success (0 or 1)

    // ---- called by the ad manager ---------------------------------------------------------------
    void RequestAdmobInterstitial();
    void LoadIronSourceInterstitial();
    void ShowIronSourceInterstitial();
    void ShowAdmobInterstitial();
    void ShowEngineAdsAd();
    void RequestAdmobRewardBasedVideo();
    void ShowIronSourceRewardVideo();
    void ShowAdmobRewardBasedVideo();
    void ShowEngineAdsRewardedVideoAd();

    // ---- queries and diagnostics ----------------------------------------------------------------
    bool IsIronSourceInterstitialAvailable();
    bool IsIronSourceRewardVideoAvailable();
    sdk::AdRequest CreateAdRequest();
    void ValidateIntegration();

    // The application went to the background or came back (a full-screen ad covers it).
    void OnApplicationPause(bool isPaused);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- network events, on the main thread -----------------------------------------------------
    // AdMob interstitial
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // AdMob rewarded video
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const sdk::AdMobReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    // IronSource interstitial
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const sdk::IronSourceError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const sdk::IronSourceError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    // IronSource rewarded video
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const sdk::IronSourcePlacement& placement);
    void RewardedVideoAdShowFailedEvent(const sdk::IronSourceError& error);
    // EngineAds show results
    void AdCallbackhandler(sdk::ShowResult result);
    void VideoAdCallbackhandler(sdk::ShowResult result);

private:
    static std::string_view ResultName(sdk::ShowResult r);
    void DropInterstitial();
    void ReportVideoWatched(bool isRewarded);
    void Toast(const std::string& msg);

    // The networks' events as signals on the main thread: for the component's life, and for the
    // AdMob interstitial of the moment. EngineAds' results come back through the two callbacks.
    std::unique_ptr<NetworkEvents> events_;
    std::unique_ptr<NetworkEvents> interstitialEvents_;
    std::function<void(sdk::ShowResult)> interstitialResult_;
    std::function<void(sdk::ShowResult)> videoResult_;
};

}  // namespace dh
