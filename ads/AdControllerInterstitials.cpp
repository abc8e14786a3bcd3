// The adapter's interstitials: loading AdMob's (one at a time, dropped with its events when it closes
// or fails) and IronSource's, the three show chains that show the first network with an ad ready,
// EngineAds' result with its fallbacks, and the networks' interstitial events.
#include "ads/AdController.h"

#include "ads/NetworkEvents.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/AdMob.h"
#include "platform/sdk/AdMobInterstitial.h"
#include "platform/sdk/EngineAds.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/Services.h"

namespace dh {

// Loads and shows full-screen ads, trying another network when the preferred one has nothing
// ready. AdmobInterstitial is the state that matters most: it is filled by a request, tested by
// the show chains, and emptied when the ad closes or fails to load, which is what allows the next
// request. IronSource keeps its own ad, so it is simply asked whether one is ready. EngineAds
// comes last in both chains and only when its switch is on; if it then fails, its result handler
// tries the other two.
void AdController::RequestAdmobInterstitial() {
    Log("----------  Admob RequestInterstitial Ad 11111111");
    // The pointer is set from the moment a load begins, so this also turns away a second request
    // while the first is still loading, not only when an ad is ready.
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
    // All the handlers are connected before LoadAd, so that a quick success or failure is not
    // missed. A missed failure would leave the pointer set and block every later request.
    on.Listen(i.OnAdLoaded, [this] { HandleOnAdLoaded(); });
    on.Listen(i.OnAdFailedToLoad, [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
    on.Listen(i.OnAdOpening, [this] { HandleOnAdOpened(); });
    on.Listen(i.OnAdClosed, [this] { HandleOnAdClosed(); });
    on.Listen(i.OnAdLeavingApplication, [this] { HandleOnAdLeavingApplication(); });
    AdmobInterstitial->LoadAd(CreateAdRequest());
}

void AdController::DropInterstitial() {
    // The events go first, so nothing Destroy may raise can re-enter a handler. The pointer goes
    // last, and once it is empty RequestAdmobInterstitial will build a new ad.
    interstitialEvents_.reset();
    if (AdmobInterstitial) AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::LoadIronSourceInterstitial() {
    bool ready = IsIronSourceInterstitialAvailable();
    Log("---- Load Ironsource Interstitial is available=", ready);
    // Loads only when no ad is ready, so an ad that is waiting to be shown is kept.
    if (!ready)
        if (auto* is = sdk::Services::Ironsource()) is->LoadInterstitial();
}

void AdController::ShowIronSourceInterstitial() {
    bool ready = IsIronSourceInterstitialAvailable();
    Log("---- Show Ironsource Interstitial is Available=", ready, " IsEnableEngineAdsInterstital=",
        IsEnableEngineAdsInterstital);
    // The order is IronSource, AdMob, EngineAds. With IronSource empty and an AdMob ad loaded, for
    // example, AdMob is shown and the EngineAds switch is never looked at.
    if (ready) {
        sdk::Services::Ironsource()->ShowInterstitial();
    } else if (AdmobInterstitial && AdmobInterstitial->IsLoaded()) {
        // The pointer is kept while the ad is on screen, and HandleOnAdClosed drops it afterwards.
        // Dropping it here would disconnect the closed event.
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
        // This asks IronSource again and shows its ad. The called method never calls back into
        // this one, so the two chains cannot loop.
        ShowIronSourceInterstitial();
    } else if (IsEnableEngineAdsInterstital) {
        ShowEngineAdsAd();
    }
}

void AdController::ShowEngineAdsAd() {
    auto* engine = sdk::Services::Engineads();
    // The IsEnableEngineAdsInterstital switch is not tested here: it governs only the fallback
    // from the other chains, and a direct call goes ahead without it. The in-progress flag stops a
    // second show before the first result is back.
    if (!engine || !events_ || IsEngineAdsAdRequested || !engine->IsReady()) return;
    engine->Show(interstitialResult_);
    IsEngineAdsAdRequested = true;
}

void AdController::AdCallbackhandler(sdk::ShowResult result) {
    // Cleared for every result, before any fallback, because otherwise ShowEngineAdsAd would
    // refuse from then on.
    IsEngineAdsAdRequested = false;
    Log("----- EngineAds interstitial result=", ResultName(result));
    // A skipped ad was still shown, so only Failed goes on to another network.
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
    // No reload is started here. Dropping the ad leaves room for the next
    // RequestAdmobInterstitial, which would otherwise return at once.
    DropInterstitial();
}

void AdController::HandleOnAdOpened() { Log("------ Admob Interstitial opened"); }

void AdController::HandleOnAdClosed() {
    Log("------ Admob Interstitial closed");
    // Each AdMob interstitial object serves one showing. Unlike the rewarded video, the next one
    // is not loaded until somebody asks for it.
    DropInterstitial();
}

void AdController::HandleOnAdLeavingApplication() { Log("------ Admob Interstitial leaving application"); }

// The IronSource interstitial handlers only log. The show chains ask the network for its state, so
// no flag has to be kept in step with these events.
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

}  // namespace dh
