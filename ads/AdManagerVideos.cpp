// The ad manager's rewarded videos and coin grants: the video rotation (no cool-down, it moves on at
// every attempt), the one-shot callback of the video in progress or the default reward path, the
// delayed grants that run on the manager so that they outlive the scene that asked, and the social
// page visits that pay whether or not the player follows the page.
#include "ads/AdManager.h"

#include <string>
#include <utility>

#include "ads/AdManagerDetail.h"
#include "ads/AdNetworks.h"
#include "ads/CallbacksController.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh {

using namespace admanager;

// ---- rewarded videos -------------------------------------------------------------------------------

void AdManager::RequestRewardVideo() {
    for (int code : RotationVideoAdsList)
        if (code == 2) Networks().RequestAdmobRewardBasedVideo();
    if (Contains(RotationVideoAdsList, 3)) Networks().EnableEngineAdsReward();
}

// The video of the network the rotation points at; the rotation then moves on.
void AdManager::ShowVideoOfRotation() {
    if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
    switch (CodeAt(RotationVideoAdsList, AdIndexAtVideoRAdsList)) {
        case 1:
            Networks().ShowIronSourceRewardVideo();
            break;
        case 2:
            Networks().ShowAdmobRewardBasedVideo();
            break;
        case 3:
            Networks().ShowEngineAdsRewardedVideoAd();
            break;
        default:
            break;
    }
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    Log("------------ ShowRewardVideo Ad ----------- AdIndexAtVideoRAdsList=", AdIndexAtVideoRAdsList);
    VideoRewardCoins = coins;
    VideoRewardType = type;
    ShowVideoOfRotation();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    Log("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=",
        AdIndexAtVideoRAdsList);
    // Replaces a pending callback: the end of a video already playing pays the newest asker.
    pendingReward_->Disconnect();
    *pendingReward_ = RewardSuccessEvent.Connect(std::move(SuccessCallback));
    ShowVideoOfRotation();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    if (RewardSuccessEvent) {
        // Taken out before it is called and disconnected after it returns: a video it asks for
        // itself connects its own callback, which waits for that video's end.
        Connection once = std::move(*pendingReward_);
        RewardSuccessEvent.Emit(isRewarded);
        return;
    }
    if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
}

// ---- coin grants and social visits ----------------------------------------------------------------

Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await Wait(waitTime);
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::OpenSocialPage(std::string_view setting, const std::string& usedKey, int rewardCoins) {
    const std::string url = Settings::Current().Get(setting);
    if (sdk::DeviceSystem* device = sdk::Services::Device(); device && !url.empty()) device->OpenURL(url);
    Prefs::SetString(usedKey, "true");
    if (rewardCoins > 0) StartCoroutine(AddCoinsWithDelay(kLinkRewardDelay, rewardCoins, RewardDescType::Sharing));
}

void AdManager::FBLike(int rewardCoins) {
    OpenSocialPage("social.facebook", "FacebookUsed", rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
    OpenSocialPage("social.twitter", "TwitterUsed", rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
    OpenSocialPage("social.instagram", "InstagramUsed", rewardCoins);
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
    OpenSocialPage("social.youtube", "YoutubeUsed", rewardCoins);
}

}  // namespace dh
