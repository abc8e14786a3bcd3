// AdController: the fallback chains, the one-video guard and the networks' events. Every event
// handler added to a network posts to the main thread and runs there only while this component is
// alive; nothing here is touched from the networks' threads.
#include "ads/AdController.h"

#include <utility>
#include <vector>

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

// The live side of the component: where events go, whether the component still hears them, and
// how to take each handler off its event again.
struct AdController::Subscriptions {
    MainThreadQueue* queue = nullptr;
    bool alive = true;  // main thread only
    std::vector<std::function<void()>> removers;
    std::vector<std::function<void()>> interstitialRemovers;

    // Hands `onMain(args…)` to the main thread each time `event` is raised.
    template <typename... A, typename F>
    void Add(sdk::Event<A...>& event, F onMain, std::vector<std::function<void()>>& into) {
        MainThreadQueue* q = queue;
        std::weak_ptr<Subscriptions> self = shared();
        auto id = event.Add([q, self, onMain](const A&... args) {
            q->Post([self, onMain, args...] {
                auto s = self.lock();
                if (s && s->alive) onMain(args...);
            });
        });
        into.push_back([&event, id] { event.Remove(id); });
    }
    // Posts a one-shot result (EngineAds' callbacks) to the main thread.
    template <typename F>
    auto Relay(F onMain) {
        MainThreadQueue* q = queue;
        std::weak_ptr<Subscriptions> self = shared();
        return [q, self, onMain](sdk::ShowResult r) {
            q->Post([self, onMain, r] {
                auto s = self.lock();
                if (s && s->alive) onMain(r);
            });
        };
    }
    std::function<std::shared_ptr<Subscriptions>()> shared;
};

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

void AdController::Awake() {
    ClaimSingleton(instance, *this);
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    subscriptions_ = std::make_shared<Subscriptions>();
    subscriptions_->queue = &rt->mainThread();
    std::weak_ptr<Subscriptions> weak = subscriptions_;
    subscriptions_->shared = [weak] { return weak.lock(); };
    if (auto* device = sdk::Services::Device())
        subscriptions_->Add(device->OnApplicationPause, [this](bool p) { OnApplicationPause(p); },
                            subscriptions_->removers);
}

void AdController::OnDestroy() {
    if (subscriptions_) {
        subscriptions_->alive = false;
        // Once removed, no network thread is inside one of our handlers or will enter one.
        for (auto& remove : subscriptions_->interstitialRemovers) remove();
        for (auto& remove : subscriptions_->removers) remove();
        subscriptions_->interstitialRemovers.clear();
        subscriptions_->removers.clear();
    }
    if (AdmobInterstitial) AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::Start() {
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
    if (!subscriptions_) return;
    Subscriptions& subs = *subscriptions_;
    auto& all = subs.removers;

    if (auto* admob = sdk::Services::Admob()) {
        admob->Initialize(AdmobAdUnitID);
        AdmobRewardBasedVideo = &admob->RewardBasedVideo();
        auto& v = *AdmobRewardBasedVideo;
        subs.Add(v.OnAdLoaded, [this] { HandleRewardBasedVideoLoaded(); }, all);
        subs.Add(v.OnAdFailedToLoad, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); }, all);
        subs.Add(v.OnAdOpening, [this] { HandleRewardBasedVideoOpened(); }, all);
        subs.Add(v.OnAdStarted, [this] { HandleRewardBasedVideoStarted(); }, all);
        subs.Add(v.OnAdRewarded, [this](const sdk::AdMobReward& r) { HandleRewardBasedVideoRewarded(r); }, all);
        subs.Add(v.OnAdClosed, [this] { HandleRewardBasedVideoClosed(); }, all);
        subs.Add(v.OnAdLeavingApplication, [this] { HandleRewardBasedVideoLeftApplication(); }, all);
    }
    if (auto* is = sdk::Services::Ironsource()) {
        subs.Add(is->onInterstitialAdReadyEvent, [this] { InterstitialAdReadyEvent(); }, all);
        subs.Add(is->onInterstitialAdLoadFailedEvent,
                 [this](const sdk::IronSourceError& e) { InterstitialAdLoadFailedEvent(e); }, all);
        subs.Add(is->onInterstitialAdShowSucceededEvent, [this] { InterstitialAdShowSucceededEvent(); }, all);
        subs.Add(is->onInterstitialAdShowFailedEvent,
                 [this](const sdk::IronSourceError& e) { InterstitialAdShowFailedEvent(e); }, all);
        subs.Add(is->onInterstitialAdClickedEvent, [this] { InterstitialAdClickedEvent(); }, all);
        subs.Add(is->onInterstitialAdOpenedEvent, [this] { InterstitialAdOpenedEvent(); }, all);
        subs.Add(is->onInterstitialAdClosedEvent, [this] { InterstitialAdClosedEvent(); }, all);
        subs.Add(is->onRewardedVideoAdOpenedEvent, [this] { RewardedVideoAdOpenedEvent(); }, all);
        subs.Add(is->onRewardedVideoAdClosedEvent, [this] { RewardedVideoAdClosedEvent(); }, all);
        subs.Add(is->onRewardedVideoAvailabilityChangedEvent,
                 [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); }, all);
        subs.Add(is->onRewardedVideoAdStartedEvent, [this] { RewardedVideoAdStartedEvent(); }, all);
        subs.Add(is->onRewardedVideoAdEndedEvent, [this] { RewardedVideoAdEndedEvent(); }, all);
        subs.Add(is->onRewardedVideoAdRewardedEvent,
                 [this](const sdk::IronSourcePlacement& p) { RewardedVideoAdRewardedEvent(p); }, all);
        subs.Add(is->onRewardedVideoAdShowFailedEvent,
                 [this](const sdk::IronSourceError& e) { RewardedVideoAdShowFailedEvent(e); }, all);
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
    if (!admob || !subscriptions_) return;
    Log("---------- Admob RequestInterstitial Load ad call ..");
    AdmobInterstitial = admob->CreateInterstitial(AdmobAdUnitID);
    SubscribeInterstitial();
    AdmobInterstitial->LoadAd(CreateAdRequest());
}

void AdController::SubscribeInterstitial() {
    Subscriptions& subs = *subscriptions_;
    auto& mine = subs.interstitialRemovers;
    sdk::AdMobInterstitial* ad = AdmobInterstitial.get();
    // An event of an interstitial that has since been dropped is stale: it must not touch the next one.
    auto current = [this, ad] { return AdmobInterstitial.get() == ad; };
    auto& i = *AdmobInterstitial;
    subs.Add(i.OnAdLoaded, [this, current] { if (current()) HandleOnAdLoaded(); }, mine);
    subs.Add(i.OnAdFailedToLoad, [this, current](const std::string& m) { if (current()) HandleOnAdFailedToLoad(m); },
             mine);
    subs.Add(i.OnAdOpening, [this, current] { if (current()) HandleOnAdOpened(); }, mine);
    subs.Add(i.OnAdClosed, [this, current] { if (current()) HandleOnAdClosed(); }, mine);
    subs.Add(i.OnAdLeavingApplication, [this, current] { if (current()) HandleOnAdLeavingApplication(); }, mine);
}

void AdController::DropInterstitial() {
    if (subscriptions_) {
        for (auto& remove : subscriptions_->interstitialRemovers) remove();
        subscriptions_->interstitialRemovers.clear();
    }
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
    if (!engine || !subscriptions_ || IsEngineAdsAdRequested || !engine->IsReady()) return;
    engine->Show(subscriptions_->Relay([this](sdk::ShowResult r) { AdCallbackhandler(r); }));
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
    if (!engine || !subscriptions_ || IsEngineAdsVideoRequested) return;
    // No readiness check: an unready placement comes back as failed, which falls back below.
    engine->Show(EngineAdsPlacementId, subscriptions_->Relay([this](sdk::ShowResult r) { VideoAdCallbackhandler(r); }));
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
    if (adManager.VideoWatchedSuccessfully) adManager.VideoWatchedSuccessfully(isRewarded);
}

void AdController::Toast(const std::string& msg) {
    if (adManager.ShowToast) adManager.ShowToast(msg);
}

}  // namespace dh
