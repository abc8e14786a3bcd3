// AdController: the adapter's life (its settings, the networks' start-up, the events it listens to),
// its queries and diagnostics, and its two reports. Every network event reaches its handler as a slot
// on a signal emitted on the main thread (NetworkEvents), and only while this component is alive;
// nothing here is touched from the networks' threads. The fallback chains and the events' handlers
// live in AdControllerInterstitials and AdControllerVideos.
#include "ads/AdController.h"

#include <utility>

#include "ads/NetworkEvents.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/AdMob.h"
#include "platform/sdk/AdMobInterstitial.h"
#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/EngineAds.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"

namespace dh {

// Sets up the three ad networks for the ad manager and carries their answers back. The constructor
// reads the ids from the settings, Awake builds the event bridge and the two EngineAds callbacks,
// and Start connects the handlers and then initialises IronSource and EngineAds. That order
// matters, because Start gives up when Awake has left events_ empty. Outcomes leave through two
// static signals, so listeners need no pointer to the adapter. OnDestroy cuts the event bridges
// first, since the handlers they call capture this.
AdController::AdController() {
    const Settings& s = Settings::Current();
    AdmobAdUnitID = s.Get("ads.admob.interstitial_unit");
    AdmobRewardID = s.Get("ads.admob.rewarded_unit");
    EngineAdsGameID = s.Get("ads.engineads.game_id");
    IronSourceID = s.Get("ads.ironsource.app_key");
    EngineAdsPlacementId = s.Get("ads.engineads.rewarded_placement");
    // The names are plain strings, so the compiler does not notice when one stops matching its
    // method. Rename the two together.
    Operation("RequestAdmobInterstitial", &AdController::RequestAdmobInterstitial);
    Operation("LoadIronSourceInterstitial", &AdController::LoadIronSourceInterstitial);
    Operation("ShowIronSourceInterstitial", &AdController::ShowIronSourceInterstitial);
    Operation("ShowAdmobInterstitial", &AdController::ShowAdmobInterstitial);
    Operation("ShowEngineAdsAd", &AdController::ShowEngineAdsAd);
    Operation("RequestAdmobRewardBasedVideo", &AdController::RequestAdmobRewardBasedVideo);
    Operation("ShowIronSourceRewardVideo", &AdController::ShowIronSourceRewardVideo);
    Operation("ShowAdmobRewardBasedVideo", &AdController::ShowAdmobRewardBasedVideo);
    Operation("ShowEngineAdsRewardedVideoAd", &AdController::ShowEngineAdsRewardedVideoAd);
    Operation("ValidateIntegration", &AdController::ValidateIntegration);
}

// Takes over the settings' ids and the two EngineAds switches. The in-progress flags, the retry
// count, the AdMob pointers, the event bridges and the callbacks keep their empty defaults, so a
// copy cannot start with a guard already set and needs its own Awake and Start before it hears any
// network.
AdController::AdController(const AdController& other)
    : Behaviour<AdController>(other),
      AdmobAdUnitID(other.AdmobAdUnitID),
      AdmobRewardID(other.AdmobRewardID),
      EngineAdsGameID(other.EngineAdsGameID),
      IronSourceID(other.IronSourceID),
      EngineAdsPlacementId(other.EngineAdsPlacementId),
      IsEnableEngineAdsInterstital(other.IsEnableEngineAdsInterstital),
      IsEnableEngineAdsReward(other.IsEnableEngineAdsReward) {}

// Defined here and not in the header, because unique_ptr needs the complete NetworkEvents type to
// delete it and the header only declares that class.
AdController::~AdController() = default;

void AdController::Awake() {
    ClaimSingleton(instance, *this);
    Runtime* rt = Runtime::Current();
    // Without a runtime there is no main thread to hand events to, so events_ stays null. Start,
    // RequestAdmobInterstitial and both EngineAds show methods test for that and do nothing.
    if (!rt) return;
    events_ = std::make_unique<NetworkEvents>(rt->mainThread());
    if (auto* device = sdk::Services::Device())
        events_->Listen(device->OnApplicationPause, [this](bool p) { OnApplicationPause(p); });
    // Each wrapper is built once and handed to every EngineAds show of its kind. Interstitials and
    // videos need separate ones because a ShowResult does not say which kind of ad it belongs to.
    interstitialResult_ = events_->Result<sdk::ShowResult>([this](sdk::ShowResult r) { AdCallbackhandler(r); });
    videoResult_ = events_->Result<sdk::ShowResult>([this](sdk::ShowResult r) { VideoAdCallbackhandler(r); });
}

void AdController::OnDestroy() {
    // Once these go, no network thread is inside one of our handlers or will enter one.
    interstitialEvents_.reset();
    events_.reset();
    // Resetting the pointer gives up only this share of the interstitial, so Destroy is called
    // explicitly first. By now its events are disconnected, and nothing raised during the teardown
    // can come back into this object.
    if (AdmobInterstitial) AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::Start() {
    // Both guards must begin clear: a leftover true would make the next video load or show request
    // return early, with no event due that would clear it.
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    if (!events_) return;
    NetworkEvents& on = *events_;

    if (auto* admob = sdk::Services::Admob()) {
        admob->Initialize(AdmobAdUnitID);
        // Borrowed from the SDK, so it is never deleted here. It stays null when there is no AdMob
        // service, which is why the video methods test it before use.
        AdmobRewardBasedVideo = &admob->RewardBasedVideo();
        auto& v = *AdmobRewardBasedVideo;
        on.Listen(v.OnAdLoaded, [this] { HandleRewardBasedVideoLoaded(); });
        on.Listen(v.OnAdFailedToLoad, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
        on.Listen(v.OnAdOpening, [this] { HandleRewardBasedVideoOpened(); });
        on.Listen(v.OnAdStarted, [this] { HandleRewardBasedVideoStarted(); });
        on.Listen(v.OnAdRewarded, [this](const sdk::AdMobReward& r) { HandleRewardBasedVideoRewarded(r); });
        on.Listen(v.OnAdClosed, [this] { HandleRewardBasedVideoClosed(); });
        on.Listen(v.OnAdLeavingApplication, [this] { HandleRewardBasedVideoLeftApplication(); });
    }
    if (auto* is = sdk::Services::Ironsource()) {
        // The IronSource handlers are connected before the Init calls further down, so an event
        // raised as soon as the network starts already has its slot.
        on.Listen(is->onInterstitialAdReadyEvent, [this] { InterstitialAdReadyEvent(); });
        on.Listen(is->onInterstitialAdLoadFailedEvent,
                  [this](const sdk::IronSourceError& e) { InterstitialAdLoadFailedEvent(e); });
        on.Listen(is->onInterstitialAdShowSucceededEvent, [this] { InterstitialAdShowSucceededEvent(); });
        on.Listen(is->onInterstitialAdShowFailedEvent,
                  [this](const sdk::IronSourceError& e) { InterstitialAdShowFailedEvent(e); });
        on.Listen(is->onInterstitialAdClickedEvent, [this] { InterstitialAdClickedEvent(); });
        on.Listen(is->onInterstitialAdOpenedEvent, [this] { InterstitialAdOpenedEvent(); });
        on.Listen(is->onInterstitialAdClosedEvent, [this] { InterstitialAdClosedEvent(); });
        on.Listen(is->onRewardedVideoAdOpenedEvent, [this] { RewardedVideoAdOpenedEvent(); });
        on.Listen(is->onRewardedVideoAdClosedEvent, [this] { RewardedVideoAdClosedEvent(); });
        on.Listen(is->onRewardedVideoAvailabilityChangedEvent,
                  [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); });
        on.Listen(is->onRewardedVideoAdStartedEvent, [this] { RewardedVideoAdStartedEvent(); });
        on.Listen(is->onRewardedVideoAdEndedEvent, [this] { RewardedVideoAdEndedEvent(); });
        on.Listen(is->onRewardedVideoAdRewardedEvent,
                  [this](const sdk::IronSourcePlacement& p) { RewardedVideoAdRewardedEvent(p); });
        on.Listen(is->onRewardedVideoAdShowFailedEvent,
                  [this](const sdk::IronSourceError& e) { RewardedVideoAdShowFailedEvent(e); });
    }
    // EngineAds has no events to listen to: each show passes a callback, and its result arrives in
    // AdCallbackhandler or VideoAdCallbackhandler.
    if (auto* engine = sdk::Services::Engineads(); engine && engine->IsSupported()) engine->Initialize(EngineAdsGameID);
    if (auto* is = sdk::Services::Ironsource()) {
        is->Init(IronSourceID, sdk::IronSourceAdUnit::RewardedVideo);
        is->Init(IronSourceID, sdk::IronSourceAdUnit::Interstitial);
        is->ShouldTrackNetworkState(true);
    }
}

// ---- queries, diagnostics, pause ----------------------------------------------------------------

bool AdController::IsIronSourceInterstitialAvailable() {
    // A missing IronSource service counts as no ad. The show chains rely on this: after a true
    // answer they use the service pointer without testing it again.
    auto* is = sdk::Services::Ironsource();
    return is && is->IsInterstitialReady();
}

bool AdController::IsIronSourceRewardVideoAvailable() {
    // Same rule as for interstitials: true also means that the service exists. The answer is asked
    // for afresh each time, not kept from the availability event.
    auto* is = sdk::Services::Ironsource();
    return is && is->IsRewardedVideoAvailable();
}

sdk::AdRequest AdController::CreateAdRequest() {
    Log("----- Admobe CreateAdRequest");
    // An empty request with default values. Both AdMob loads, interstitial and rewarded video,
    // take theirs from here, so an option added here affects both.
    return {};
}

void AdController::ValidateIntegration() {
    Log("---- IronSource Validate Integration");
    if (auto* is = sdk::Services::Ironsource()) is->ValidateIntegration();
}

// Reached through the device signal connected in Awake. Of the three networks, only IronSource is
// told about the pause.
void AdController::OnApplicationPause(bool isPaused) {
    Log("----------- OnApplicationPause isPaused=", isPaused);
    if (auto* is = sdk::Services::Ironsource()) is->OnApplicationPause(isPaused);
}

// EngineAds' Finished gives true and its Skipped gives false. AdMob and IronSource pass
// IsVideoRewarded when their video closes.
void AdController::ReportVideoWatched(bool isRewarded) {
    VideoWatched.Emit(isRewarded);
}

void AdController::Toast(const std::string& msg) {
    ToastAsked.Emit(msg);
}


std::string_view AdController::ResultName(sdk::ShowResult r) {
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added result.
    switch (r) {
        case sdk::ShowResult::Failed: return "Failed";
        case sdk::ShowResult::Skipped: return "Skipped";
        case sdk::ShowResult::Finished: return "Finished";
    }
    // Reached only by a value outside the three enumerators, which an int-based enum class can
    // hold.
    return "Unknown";
}

}  // namespace dh
