// AdController: the fallback chains, the one-video guard and the networks' events. Every network
// event reaches its handler here as a slot on a signal emitted on the main thread (NetworkEvents),
// and only while this component is alive; nothing here is touched from the networks' threads.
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

namespace {
constexpr const char* kAdmobVideoNotReady = "--------- Video not ready to display";
constexpr const char* kVideoNotReady = "Video not ready to display";

std::string_view ResultName(sdk::ShowResult r) {
    switch (r) {
        case sdk::ShowResult::Failed: return "Failed";
        case sdk::ShowResult::Skipped: return "Skipped";
        case sdk::ShowResult::Finished: return "Finished";
    }
    return "Unknown";
}
}  // namespace

AdController::AdController() {
    const Settings& s = Settings::Current();
    AdmobAdUnitID = s.Get("ads.admob.interstitial_unit");
    AdmobRewardID = s.Get("ads.admob.rewarded_unit");
    EngineAdsGameID = s.Get("ads.engineads.game_id");
    IronSourceID = s.Get("ads.ironsource.app_key");
    EngineAdsPlacementId = s.Get("ads.engineads.rewarded_placement");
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

AdController::AdController(const AdController& other)
    : Behaviour<AdController>(other),
      AdmobAdUnitID(other.AdmobAdUnitID),
      AdmobRewardID(other.AdmobRewardID),
      EngineAdsGameID(other.EngineAdsGameID),
      IronSourceID(other.IronSourceID),
      EngineAdsPlacementId(other.EngineAdsPlacementId),
      IsEnableEngineAdsInterstital(other.IsEnableEngineAdsInterstital),
      IsEnableEngineAdsReward(other.IsEnableEngineAdsReward) {}

AdController::~AdController() = default;

void AdController::Awake() {
    ClaimSingleton(instance, *this);
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    events_ = std::make_unique<NetworkEvents>(rt->mainThread());
    if (auto* device = sdk::Services::Device())
        events_->Listen(device->OnApplicationPause, [this](bool p) { OnApplicationPause(p); });
    interstitialResult_ = events_->Result<sdk::ShowResult>([this](sdk::ShowResult r) { AdCallbackhandler(r); });
    videoResult_ = events_->Result<sdk::ShowResult>([this](sdk::ShowResult r) { VideoAdCallbackhandler(r); });
}

void AdController::OnDestroy() {
    // Once these go, no network thread is inside one of our handlers or will enter one.
    interstitialEvents_.reset();
    events_.reset();
    if (AdmobInterstitial) AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::Start() {
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    if (!events_) return;
    NetworkEvents& on = *events_;

    if (auto* admob = sdk::Services::Admob()) {
        admob->Initialize(AdmobAdUnitID);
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
    if (auto* engine = sdk::Services::Engineads(); engine && engine->IsSupported()) engine->Initialize(EngineAdsGameID);
    if (auto* is = sdk::Services::Ironsource()) {
        is->Init(IronSourceID, sdk::IronSourceAdUnit::RewardedVideo);
        is->Init(IronSourceID, sdk::IronSourceAdUnit::Interstitial);
        is->ShouldTrackNetworkState(true);
    }
}

// ---- interstitials ------------------------------------------------------------------------------

void AdController::RequestAdmobInterstitial() {
    Log("----------  Admob RequestInterstitial Ad 11111111");
    if (AdmobInterstitial) {
        Log("------ Admob Ad Ready Already(interstitial) so returning");
        return;
    }
    auto* admob = sdk::Services::Admob();
    Runtime* rt = Runtime::Current();
    if (!admob || !events_ || !rt) return;
    Log("---------- Admob RequestInterstitial Load ad call ..");
    AdmobInterstitial = admob->CreateInterstitial(AdmobAdUnitID);
    // Its events live as long as it does: a dropped interstitial's late events reach nothing.
    interstitialEvents_ = std::make_unique<NetworkEvents>(rt->mainThread());
    NetworkEvents& on = *interstitialEvents_;
    auto& i = *AdmobInterstitial;
    on.Listen(i.OnAdLoaded, [this] { HandleOnAdLoaded(); });
    on.Listen(i.OnAdFailedToLoad, [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
    on.Listen(i.OnAdOpening, [this] { HandleOnAdOpened(); });
    on.Listen(i.OnAdClosed, [this] { HandleOnAdClosed(); });
    on.Listen(i.OnAdLeavingApplication, [this] { HandleOnAdLeavingApplication(); });
    AdmobInterstitial->LoadAd(CreateAdRequest());
}

void AdController::DropInterstitial() {
    interstitialEvents_.reset();
    if (AdmobInterstitial) AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::LoadIronSourceInterstitial() {
    bool ready = IsIronSourceInterstitialAvailable();
    Log("---- Load Ironsource Interstitial is available=", ready);
    if (!ready)
        if (auto* is = sdk::Services::Ironsource()) is->LoadInterstitial();
}

void AdController::ShowIronSourceInterstitial() {
    bool ready = IsIronSourceInterstitialAvailable();
    Log("---- Show Ironsource Interstitial is Available=", ready, " IsEnableEngineAdsInterstital=",
        IsEnableEngineAdsInterstital);
    if (ready) {
        sdk::Services::Ironsource()->ShowInterstitial();
    } else if (AdmobInterstitial && AdmobInterstitial->IsLoaded()) {
        AdmobInterstitial->Show();
    } else if (IsEnableEngineAdsInterstital) {
        ShowEngineAdsAd();
    } else {
        Log("------- Interstital ads not ready to display");
    }
}

void AdController::ShowAdmobInterstitial() {
    Log("---------- Show Admob Interstitial Ad");
    if (AdmobInterstitial && AdmobInterstitial->IsLoaded()) {
        AdmobInterstitial->Show();
    } else if (IsIronSourceInterstitialAvailable()) {
        ShowIronSourceInterstitial();
    } else if (IsEnableEngineAdsInterstital) {
        ShowEngineAdsAd();
    }
}

void AdController::ShowEngineAdsAd() {
    auto* engine = sdk::Services::Engineads();
    if (!engine || !events_ || IsEngineAdsAdRequested || !engine->IsReady()) return;
    engine->Show(interstitialResult_);
    IsEngineAdsAdRequested = true;
}

void AdController::AdCallbackhandler(sdk::ShowResult result) {
    IsEngineAdsAdRequested = false;
    Log("----- EngineAds interstitial result=", ResultName(result));
    if (result != sdk::ShowResult::Failed) return;
    if (AdmobInterstitial && AdmobInterstitial->IsLoaded()) {
        AdmobInterstitial->Show();
    } else if (IsIronSourceInterstitialAvailable()) {
        ShowIronSourceInterstitial();
    } else {
        Log("----- EngineAds interstitial failed and no other interstitial is ready");
    }
}

void AdController::HandleOnAdLoaded() { Log("------ Admob Interstitial loaded"); }

void AdController::HandleOnAdFailedToLoad(const std::string& message) {
    Log("------ Admob Interstitial failed to load message=", message);
    DropInterstitial();
}

void AdController::HandleOnAdOpened() { Log("------ Admob Interstitial opened"); }

void AdController::HandleOnAdClosed() {
    Log("------ Admob Interstitial closed");
    DropInterstitial();
}

void AdController::HandleOnAdLeavingApplication() { Log("------ Admob Interstitial leaving application"); }

void AdController::InterstitialAdReadyEvent() { Log("------- IronSource Interstitial Ad Ready Event"); }

void AdController::InterstitialAdLoadFailedEvent(const sdk::IronSourceError& error) {
    Log("------- IronSource Interstitial Ad load Failed Event=", error.code, " ", error.description);
}

void AdController::InterstitialAdShowSucceededEvent() { Log("------- IronSource Interstitial Ad Show Succeeded Event"); }

void AdController::InterstitialAdShowFailedEvent(const sdk::IronSourceError& error) {
    Log("------- IronSource Interstitial Ad Show Failed Event=", error.code, " ", error.description);
}

void AdController::InterstitialAdClickedEvent() { Log("------- IronSource Interstitial Ad Clicked Event"); }
void AdController::InterstitialAdOpenedEvent() { Log("------- IronSource Interstitial Ad Opened Event"); }
void AdController::InterstitialAdClosedEvent() { Log("------- IronSource Interstitial Ad Closed Event"); }

// ---- rewarded videos ----------------------------------------------------------------------------

void AdController::RequestAdmobRewardBasedVideo() {
    if (IsRequestedAdmobRewardBasedVideo) {
        Log("---- Request Admob Reward based video alreay loaded so returing");
        return;
    }
    if (!AdmobRewardBasedVideo) return;
    Log("---------- Request Admob RewardBasedVideo Load call..");
    IsRequestedAdmobRewardBasedVideo = true;
    AdmobRewardBasedVideo->LoadAd(CreateAdRequest(), AdmobRewardID);
}

void AdController::ShowIronSourceRewardVideo() {
    bool available = IsIronSourceRewardVideoAvailable();
    Log("---- Show IronSource RewardVideo available=", available, " IsEnableEngineAdsReward=", IsEnableEngineAdsReward);
    if (IsRewardVideoRequested) {
        Log("-------- Show IronSource Reward is returning ISRewardVideoRequested true");
        return;
    }
    if (available) {
        IsRewardVideoRequested = true;
        sdk::Services::Ironsource()->ShowRewardedVideo();
    } else if (AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded()) {
        IsRewardVideoRequested = true;
        AdmobRewardBasedVideo->Show();
    } else if (IsEnableEngineAdsReward) {
        ShowEngineAdsRewardedVideoAd();
    } else {
        Toast(kVideoNotReady);
    }
}

void AdController::ShowAdmobRewardBasedVideo() {
    bool loaded = AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded();
    Log("--------- ShowAdmobRewardBasedVideo isloaded=", loaded);
    if (IsRewardVideoRequested) {
        Log("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true");
        return;
    }
    if (loaded) {
        IsRewardVideoRequested = true;
        AdmobRewardBasedVideo->Show();
    } else if (IsIronSourceRewardVideoAvailable()) {
        IsRewardVideoRequested = true;
        sdk::Services::Ironsource()->ShowRewardedVideo();
    } else if (IsEnableEngineAdsReward) {
        ShowEngineAdsRewardedVideoAd();
    } else {
        Toast(kAdmobVideoNotReady);
    }
}

void AdController::ShowEngineAdsRewardedVideoAd() {
    if (IsRewardVideoRequested) {
        Log("-------- ShowEngineAdsRewardedVideoAd is returning ISRewardVideoRequested true");
        return;
    }
    auto* engine = sdk::Services::Engineads();
    if (!engine || !events_ || IsEngineAdsVideoRequested) return;
    // No readiness check: an unready placement comes back as failed, which falls back below.
    engine->Show(EngineAdsPlacementId, videoResult_);
    IsEngineAdsVideoRequested = true;
    IsRewardVideoRequested = true;
}

void AdController::VideoAdCallbackhandler(sdk::ShowResult result) {
    IsEngineAdsVideoRequested = false;
    IsRewardVideoRequested = false;
    Log("----- EngineAds video result=", ResultName(result));
    switch (result) {
        case sdk::ShowResult::Finished: ReportVideoWatched(true); break;
        case sdk::ShowResult::Skipped: ReportVideoWatched(false); break;
        case sdk::ShowResult::Failed:
            // The fallback's own events report the outcome; the in-progress flag stays clear.
            if (IsIronSourceRewardVideoAvailable()) {
                sdk::Services::Ironsource()->ShowRewardedVideo();
            } else if (AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded()) {
                AdmobRewardBasedVideo->Show();
            } else {
                Toast(kVideoNotReady);
            }
            break;
    }
}

void AdController::HandleRewardBasedVideoLoaded() { Log("------ Admob RewardBasedVideo loaded"); }

void AdController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log("------ Admob RewardBasedVideo failed to load message=", message);
    IsRequestedAdmobRewardBasedVideo = false;
    if (RequestCount == 0) {
        RequestAdmobRewardBasedVideo();
        RequestCount = 1;
    }
}

void AdController::HandleRewardBasedVideoOpened() {
    Log("------ Admob RewardBasedVideo opened");
    IsVideoRewarded = false;
}

void AdController::HandleRewardBasedVideoStarted() {
    Log("------ Admob RewardBasedVideo started");
    IsVideoRewarded = false;
}

void AdController::HandleRewardBasedVideoRewarded(const sdk::AdMobReward& reward) {
    Log("------ Admob RewardBasedVideo rewarded amount=", reward.Amount, " type=", reward.Type);
    IsVideoRewarded = true;
    RequestCount = 0;
    RequestAdmobRewardBasedVideo();
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
}

void AdController::HandleRewardBasedVideoClosed() {
    Log("------ Admob RewardBasedVideo closed IsVideoRewarded=", IsVideoRewarded);
    ReportVideoWatched(IsVideoRewarded);
    RequestCount = 0;
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    RequestAdmobRewardBasedVideo();
}

void AdController::HandleRewardBasedVideoLeftApplication() { Log("------ Admob RewardBasedVideo left application"); }

void AdController::RewardedVideoAdOpenedEvent() {
    Log("----- IronSource Reward video Opened event");
    IsVideoRewarded = false;
}

void AdController::RewardedVideoAdClosedEvent() {
    Log("----- IronSource Reward video Closed event IsVideoRewarded=", IsVideoRewarded);
    IsRewardVideoRequested = false;
    ReportVideoWatched(IsVideoRewarded);
}

void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log("----- IronSource Reward video availability changed=", available);
}

void AdController::RewardedVideoAdStartedEvent() { Log("----- IronSource Reward video Started event"); }
void AdController::RewardedVideoAdEndedEvent() { Log("----- IronSource Reward video Ended event"); }

void AdController::RewardedVideoAdRewardedEvent(const sdk::IronSourcePlacement& placement) {
    Log("----- IronSource Reward video Rewarded event placement=", placement.name, " reward=", placement.rewardName,
        " amount=", placement.rewardAmount);
    IsVideoRewarded = true;
    IsRewardVideoRequested = false;
}

void AdController::RewardedVideoAdShowFailedEvent(const sdk::IronSourceError& error) {
    Log("----- IronSource Reward video Show Failed event=", error.code, " ", error.description);
    // A failed show ends with no closed event: without this the guard would refuse every later video.
    IsRewardVideoRequested = false;
}

// ---- queries, diagnostics, pause ----------------------------------------------------------------

bool AdController::IsIronSourceInterstitialAvailable() {
    auto* is = sdk::Services::Ironsource();
    return is && is->IsInterstitialReady();
}

bool AdController::IsIronSourceRewardVideoAvailable() {
    auto* is = sdk::Services::Ironsource();
    return is && is->IsRewardedVideoAvailable();
}

sdk::AdRequest AdController::CreateAdRequest() {
    Log("----- Admobe CreateAdRequest");
    return {};
}

void AdController::ValidateIntegration() {
    Log("---- IronSource Validate Integration");
    if (auto* is = sdk::Services::Ironsource()) is->ValidateIntegration();
}

void AdController::OnApplicationPause(bool isPaused) {
    Log("----------- OnApplicationPause isPaused=", isPaused);
    if (auto* is = sdk::Services::Ironsource()) is->OnApplicationPause(isPaused);
}

void AdController::ReportVideoWatched(bool isRewarded) {
    VideoWatched.Emit(isRewarded);
}

void AdController::Toast(const std::string& msg) {
    ToastAsked.Emit(msg);
}

}  // namespace dh
