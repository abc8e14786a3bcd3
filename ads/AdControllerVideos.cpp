// The adapter's rewarded videos: AdMob's load with its one retry, the three show chains under the one
// in-progress guard, the toast when nothing can be shown, and how each network's events report the
// end of a video once.
#include "ads/AdController.h"

#include "platform/runtime/Log.h"
#include "platform/sdk/AdMobRewardBasedVideo.h"
#include "platform/sdk/EngineAds.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/Services.h"

namespace dh {

namespace {
// Plays one rewarded video at a time across three networks and reports whether it was earned. A
// show method returns while IsRewardVideoRequested is set; otherwise it picks a network and sets
// the flag, which that network's events or result clear. AdMob and IronSource share
// IsVideoRewarded: opening clears it, the reward event sets it, and closing reports it. EngineAds
// needs no such flag, as its single result says it all. AdMob videos must be loaded beforehand, so
// closing one asks for the next.
constexpr const char* kAdmobVideoNotReady = "--------- Video not ready to display";
constexpr const char* kVideoNotReady = "Video not ready to display";
}  // namespace

void AdController::RequestAdmobRewardBasedVideo() {
    // The flag stays set after loading finishes, until the video is used or the load fails, so a
    // loaded video is not requested a second time.
    if (IsRequestedAdmobRewardBasedVideo) {
        Log("---- Request Admob Reward based video alreay loaded so returing");
        return;
    }
    if (!AdmobRewardBasedVideo) return;
    Log("---------- Request Admob RewardBasedVideo Load call..");
    // Set before LoadAd, so that the failure handler, which clears it, always has the last word.
    IsRequestedAdmobRewardBasedVideo = true;
    AdmobRewardBasedVideo->LoadAd(CreateAdRequest(), AdmobRewardID);
}

void AdController::ShowIronSourceRewardVideo() {
    bool available = IsIronSourceRewardVideoAvailable();
    Log("---- Show IronSource RewardVideo available=", available, " IsEnableEngineAdsReward=", IsEnableEngineAdsReward);
    // Availability was read above only for the log line and the choice below; a video in progress
    // turns the call away whatever the answer was.
    if (IsRewardVideoRequested) {
        Log("-------- Show IronSource Reward is returning ISRewardVideoRequested true");
        return;
    }
    if (available) {
        // The guard is set before the show, so that an event ending the video clears it afterwards
        // and not the other way round.
        IsRewardVideoRequested = true;
        sdk::Services::Ironsource()->ShowRewardedVideo();
    } else if (AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded()) {
        IsRewardVideoRequested = true;
        AdmobRewardBasedVideo->Show();
    } else if (IsEnableEngineAdsReward) {
        // The guard must still be clear at this point: the called method tests the same flag and
        // would refuse. It sets the flag itself once the show has been asked for.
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
    // The same chain with AdMob first and IronSource second. EngineAds is again the last choice
    // and needs its switch.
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
    // Two flags for one video: this one belongs to EngineAds alone, the next is the guard shared
    // by all three networks. VideoAdCallbackhandler clears both.
    IsEngineAdsVideoRequested = true;
    IsRewardVideoRequested = true;
}

void AdController::VideoAdCallbackhandler(sdk::ShowResult result) {
    // Both flags are cleared before anything is reported, so a listener that answers the report by
    // asking for another video is not refused.
    IsEngineAdsVideoRequested = false;
    IsRewardVideoRequested = false;
    Log("----- EngineAds video result=", ResultName(result));
    switch (result) {
        case sdk::ShowResult::Finished: ReportVideoWatched(true); break;
        case sdk::ShowResult::Skipped: ReportVideoWatched(false); break;
        case sdk::ShowResult::Failed:
            // The fallback's own events report the outcome; the in-progress flag stays clear.
            if (IsIronSourceRewardVideoAvailable()) {
                // The fallback calls the networks directly and does not try EngineAds again, so a
                // failing placement cannot send this handler round in circles.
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
    // Cleared first, because the retry below goes through RequestAdmobRewardBasedVideo, which
    // returns early while the flag is set.
    IsRequestedAdmobRewardBasedVideo = false;
    // One automatic retry. The first failure finds 0, loads again and sets 1; a second failure
    // finds 1 and stops. A later request can still load, but gets no retry until a reward or a
    // close puts the count back to 0.
    if (RequestCount == 0) {
        RequestAdmobRewardBasedVideo();
        RequestCount = 1;
    }
}

void AdController::HandleRewardBasedVideoOpened() {
    Log("------ Admob RewardBasedVideo opened");
    // Forgets the previous video's reward; otherwise a video closed early could be reported as
    // earned.
    IsVideoRewarded = false;
}

void AdController::HandleRewardBasedVideoStarted() {
    Log("------ Admob RewardBasedVideo started");
    IsVideoRewarded = false;
}

void AdController::HandleRewardBasedVideoRewarded(const sdk::AdMobReward& reward) {
    Log("------ Admob RewardBasedVideo rewarded amount=", reward.Amount, " type=", reward.Type);
    // Only noted here. The report waits for the closed event, so one video does not report twice.
    IsVideoRewarded = true;
    RequestCount = 0;
    RequestAdmobRewardBasedVideo();
    IsRequestedAdmobRewardBasedVideo = false;
    IsRewardVideoRequested = false;
}

void AdController::HandleRewardBasedVideoClosed() {
    Log("------ Admob RewardBasedVideo closed IsVideoRewarded=", IsVideoRewarded);
    ReportVideoWatched(IsVideoRewarded);
    // The count and the load flag are reset before the request at the end: the flag would make
    // that request return at once, and the zero gives the new load its own retry.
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
    // Cleared before the report, so a listener may start the next video from inside it. After
    // opened, rewarded and closed the report is true; with no rewarded event in between it is
    // false.
    IsRewardVideoRequested = false;
    ReportVideoWatched(IsVideoRewarded);
}

// Logged only, because the show chains ask IsIronSourceRewardVideoAvailable at the moment they
// need the answer.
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

// Nothing is reported as watched and no other network is tried; the handler just frees the guard.
void AdController::RewardedVideoAdShowFailedEvent(const sdk::IronSourceError& error) {
    Log("----- IronSource Reward video Show Failed event=", error.code, " ", error.description);
    // A failed show ends with no closed event: without this the guard would refuse every later video.
    IsRewardVideoRequested = false;
}

}  // namespace dh
