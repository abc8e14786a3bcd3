// The ad manager: its fields as the scene and the settings give them, its wake-up (the seat, the
// adapter's reports, the first interstitial allowed at once, the menu-ad document's address) and its
// first frame. The rules live by concept in AdManagerPages (page reports, interstitials, rotations),
// AdManagerVideos (rewarded videos, coin grants, social visits), AdManagerLinks (the peers, the
// pop-ups, the share calls, the toast) and AdManagerStartup (the welcome gate and the main menu).
#include "ads/AdManager.h"

#include <string>

#include "ads/AdController.h"
#include "ads/AdManagerDetail.h"
#include "ads/AdNetworks.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "state/Counter.h"

namespace dh {

using namespace admanager;

namespace {
AdNetworks* networksOverride = nullptr;
}  // namespace

AdManager::AdManager() {
    const Settings& settings = Settings::Current();
    AllCommonUrl = settings.Get("docs.common_url");
    if (AllCommonUrl.empty()) AllCommonUrl = settings.Get("docs.host") + "ads2018/allcomman.xml";
    ShareUrl = settings.Get("share.url");

    Operation("RequestAdWithDelay", &AdManager::RequestAdWithDelay);
    Operation("ShowAd", &AdManager::ShowAd);
    Operation("RequestAd", &AdManager::RequestAd);
    Operation("RequestRewardVideo", &AdManager::RequestRewardVideo);
    Operation("SetInitialAdIndex", &AdManager::SetInitialAdIndex);
    Operation("ShowRatePopUp", &AdManager::ShowRatePopUp);
    Operation("ShowSharePopUp", &AdManager::ShowSharePopUp);
    Operation("LoadFirstScene", &AdManager::LoadFirstScene);
    Operation("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
    Operation("ShowToast", &AdManager::ShowToast);
    Operation("ShowLeaderBoards", &AdManager::ShowLeaderBoards);
    Operation("ShowAchievements", &AdManager::ShowAchievements);
    Operation("ShowMoreGames", &AdManager::ShowMoreGames);
    Operation("GoToPush", &AdManager::GoToPush);
    Operation("ShowLCMoreGames", &AdManager::ShowLCMoreGames);
    Operation("HideLCMoreGames", &AdManager::HideLCMoreGames);
    Operation("ShowSocialBtns", &AdManager::ShowSocialBtns);
    Operation("HideSocialBtns", &AdManager::HideSocialBtns);
    Operation("FBLike", &AdManager::FBLike);
    Operation("TwitterFollow", &AdManager::TwitterFollow);
    Operation("InstagramFollow", &AdManager::InstagramFollow);
    Operation("YoutubeSubscribe", &AdManager::YoutubeSubscribe);
}

void AdManager::Awake() {
    ClaimSingleton(instance, *this);
    // The adapter's reports reach the seated manager only: a second one (a first scene loaded again)
    // must not pay a video's reward twice.
    Own(AdController::VideoWatched.Connect([this](bool isRewarded) {
        if (instance == this) VideoWatchedSuccessfully(isRewarded);
    }));
    Own(AdController::ToastAsked.Connect([this](const std::string& msg) {
        if (instance == this) ShowToast(msg);
    }));
    LastAdShownTime = -static_cast<float>(AdDelay);
    const std::string_view file = MenuAdFileName(Game_Category);
    MenuAdUrl =
        file.empty() ? std::string() : Settings::Current().Get("docs.host") + "ads2018/" + std::string(file);
    // Subscribed for the component's whole life; the handler listens only while it is enabled.
    Scenes::OnLoaded(this, [this](std::string_view sceneName) {
        if (enabled()) OnSceneLoaded(sceneName);
    });
}

void AdManager::Start() {
    if (Loading) Loading->SetActive(true);
    LoadFirstScene();
    SessionCount = Prefs::GetInt(kSessionCount, 0);
    Prefs::SetInt(kSessionCount, SaturatingAdd(SessionCount, 1));
    gameObject().name = "AdManager";
    SetInitialAdIndex();
}

void AdManager::SetNetworks(AdNetworks* networks) {
    networksOverride = networks;
}

AdNetworks& AdManager::Networks() const {
    return networksOverride ? *networksOverride : GameAdNetworks();
}

std::string_view AdManager::MenuAdFileName(GameCategory category) {
    switch (category) {
        case GameCategory::Driving:
            return "Driving.xml";
        case GameCategory::Simulation:
            return "Simulation.xml";
        case GameCategory::Action:
            return "Action.xml";
        case GameCategory::Racing:
            return "Racing.xml";
        case GameCategory::Casual:
            return "Casual.xml";
        case GameCategory::Tapping:
            return "Tapping.xml";
        case GameCategory::Match3:
            return "Match3.xml";
        case GameCategory::Other:
            return "Innovative.xml";
    }
    return {};
}

bool AdManager::isWifi_OR_Data_Availble() const {
    const sdk::DeviceSystem* device = sdk::Services::Device();
    if (!device) return false;  // no system to ask: nothing is known to be reachable
    const sdk::Reachability r = device->InternetReachability();
    return r == sdk::Reachability::ReachableViaCarrierDataNetwork ||
           r == sdk::Reachability::ReachableViaLocalAreaNetwork;
}

}  // namespace dh
