// The ad manager's page reports, interstitial rule, rotations, rewarded-video dispatch and start-up
// gate. Every delay runs on the scaled game clock, so a paused level holds its pending ads.
#include "ads/AdManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/AdController.h"
#include "ads/AdNetworks.h"
#include "ads/AdPeers.h"
#include "ads/CallbacksController.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "ads/WelcomeGiftPage.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "platform/sdk/WebViewPlugin.h"
#include "state/Counter.h"

namespace dh {

AdNetworks& GameAdNetworks();  // AdControllerNetworks.cpp

namespace {

AdNetworks* networksOverride = nullptr;

// Keys of the saved state this manager owns.
const std::string kSessionCount = "SessionCount";
const std::string kIsGotWelcomeGift = "IsGotWelcomeGift";
const std::string kIsRated = "IsRated";
const std::string kIsFBShared = "IsFBShared";

// The publisher's web-view plug-in class that takes the share calls.
constexpr std::string_view kWebViewClass = "com.varnu.webviewhandler.WebViewActivity";
constexpr float kLinkRewardDelay = 2;

// Scene list position of the main menu.
constexpr int kMenuSceneIndex = 1;
constexpr float kMenuWaitWithoutAdImage = 8;

float Now() {
    return static_cast<float>(Time::time());
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The code at `index`, or 0 (nothing to show) when the index is off the list.
int CodeAt(const std::vector<int>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    return list[static_cast<std::size_t>(index)];
}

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

std::string_view AdManager::PageName(PageType page) {
    switch (page) {
        case PageType::Menu:
            return "Menu";
        case PageType::LvlSelection:
            return "LvlSelection";
        case PageType::Upgrade:
            return "Upgrade";
        case PageType::InGame:
            return "InGame";
        case PageType::LC:
            return "LC";
        case PageType::LF:
            return "LF";
        case PageType::PreLF:
            return "PreLF";
    }
    return {};
}

bool AdManager::SlotOn(int slot) const {
    return slot >= 0 && slot < static_cast<int>(AdInPages.size()) &&
           AdInPages[static_cast<std::size_t>(slot)] == slot + 1;
}

// ---- page reports ----------------------------------------------------------------------------------

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const std::string_view name = PageName(CurrentPage);
    Log("----- RunActions pageType=",
        name.empty() ? std::to_string(static_cast<int>(CurrentPage)) : std::string(name));
    switch (CurrentPage) {
        case PageType::Menu:
            if (AdPeers::gameServices) AdPeers::gameServices->CheckAutoSignIn();
            if (SlotOn(1) || SlotOn(2)) RequestAd();
            RequestRewardVideo();
            break;
        case PageType::LvlSelection:
            RequestRewardVideo();
            if (SlotOn(1)) Invoke("ShowAd", LsAdDelay);
            break;
        case PageType::Upgrade:
            RequestRewardVideo();
            if (SlotOn(2)) Invoke("ShowAd", LsAdDelay);
            break;
        case PageType::InGame:
            RequestRewardVideo();
            if (SlotOn(3) || SlotOn(4) || SlotOn(5)) RequestAd();
            break;
        case PageType::LC:
            CheckAndDisplayPopUp(LvlNo);
            if (SlotOn(3)) Invoke("ShowAd", LcAdDelay);
            UnlockAchievements(LvlNo);
            if (score > 0) SubmitScore(score);
            break;
        case PageType::LF:
            if (SlotOn(5)) Invoke("ShowAd", LfAdDelay);
            break;
        case PageType::PreLF:
            if (SlotOn(4)) Invoke("ShowAd", PreLfAdDelay);
            break;
    }
}

// ---- interstitials ---------------------------------------------------------------------------------

void AdManager::RequestAd() {
    if (!isWifi_OR_Data_Availble()) return;
    CancelInvoke("RequestAdWithDelay");
    const float ready = LastAdShownTime + static_cast<float>(AdDelay);
    const float now = Now();
    if (now < ready) {
        // Half the remaining wait: loaded well before the next show is allowed, yet late enough
        // that a network's fill is still fresh when it is shown.
        Invoke("RequestAdWithDelay", (ready - now) * 0.5f);
    } else {
        RequestAdWithDelay();
    }
}

void AdManager::RequestAdWithDelay() {
    const std::vector<int>& list = RotationAdsList;
    const int code = CodeAt(list, AdIndexAtRAdsList);
    // Positional on purpose: a 0 in the AdMob or IronSource slot keeps that network unloaded even
    // when the current position names it.
    if (list.size() >= 2 && list[1] != 0 && code == 2) Networks().RequestAdmobInterstitial();
    if (list.size() >= 1 && list[0] != 0 && code == 1) Networks().LoadIronSourceInterstitial();
    if (Contains(list, 3)) Networks().EnableEngineAdsInterstitial();
}

void AdManager::ShowAd() {
    const float now = Now();
    const float ready = LastAdShownTime + static_cast<float>(AdDelay);
    const int count = static_cast<int>(RotationAdsList.size());
    const int code = CodeAt(RotationAdsList, AdIndexAtRAdsList);
    Log("------------ Show Ad ----------- AdIndexAtRAdsList=", AdIndexAtRAdsList);
    Log("------------ Time=", now, " AdAllowedAt=", ready, " AdIndexAtRAdsList=", AdIndexAtRAdsList,
        " AdCode=", code, " RotationAdsList.Count=", count);
    // An index off the list (a shorter list applied without a restart of the rotation) shows
    // nothing, like an index below 0.
    if (AdIndexAtRAdsList < 0 || AdIndexAtRAdsList >= count || now < ready) {
        LogError("------- Wait for addelay or Ads Not Activated");
        return;
    }
    switch (code) {
        case 1:
            Networks().ShowIronSourceInterstitial();
            break;
        case 2:
            Networks().ShowAdmobInterstitial();
            break;
        case 3:
            Networks().ShowEngineAdsAd();
            break;
        default:
            LogError("----------- Ads Not Activated");
            break;
    }
    // The attempt counts as shown even when the network had nothing to give.
    LastAdShownTime = now;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
}

// ---- rotations -------------------------------------------------------------------------------------

void AdManager::WalkRotation(const std::vector<int>& list, int& index, int& checkCount) {
    if (list.empty()) {
        index = -1;  // nothing to show: ShowAd and the video shows then do nothing
        return;
    }
    const int count = static_cast<int>(list.size());
    while (true) {
        ++checkCount;
        ++index;
        if (index >= count || index < 0) index = 0;
        if (list[static_cast<std::size_t>(index)] != 0 || checkCount >= 3) return;
    }
}

void AdManager::setNextInterstitialAdIndex() {
    WalkRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

void AdManager::setNextVideoAdIndex() {
    WalkRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

void AdManager::SetInitialAdIndex() {
    Log("---- SetInitialAdIndex");
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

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

// ---- rate and share --------------------------------------------------------------------------------

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    const bool online = isWifi_OR_Data_Availble();
    if (online && Contains(RatingPopInLevels, LvlNo) && Prefs::GetString(kIsRated, "false") == "false") {
        Invoke("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    if (online && Contains(SharingPopInLevels, LvlNo) && Prefs::GetString(kIsFBShared, "false") == "false") {
        Invoke("ShowSharePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

bool AdManager::isWifi_OR_Data_Availble() const {
    const sdk::DeviceSystem* device = sdk::Services::Device();
    if (!device) return false;  // no system to ask: nothing is known to be reachable
    const sdk::Reachability r = device->InternetReachability();
    return r == sdk::Reachability::ReachableViaCarrierDataNetwork ||
           r == sdk::Reachability::ReachableViaLocalAreaNetwork;
}

void AdManager::ShowToast(const std::string& msg) {
    if (AdPeers::webView) {
        AdPeers::webView->ShowToastMsg(msg);
    } else if (sdk::DeviceSystem* device = sdk::Services::Device()) {
        // The bridge's toast is the system's; without the bridge the player still hears why.
        device->ShowToast(msg);
    }
}

// ---- forwards --------------------------------------------------------------------------------------

void AdManager::SubmitScore(int score) {
    if (AdPeers::gameServices) AdPeers::gameServices->SubmitScoreToLB(score);
}

void AdManager::ShowLeaderBoards() {
    if (AdPeers::gameServices) AdPeers::gameServices->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
    if (AdPeers::gameServices) AdPeers::gameServices->ShowAchievements();
}

void AdManager::ShowMoreGames() {
    if (AdPeers::webView) AdPeers::webView->ShowMoreGames();
}

void AdManager::GoToPush() {
    Scenes::Load("PushController");
}

void AdManager::UnlockAchievements(int LvlNo) {
    if (AdPeers::gameServices) AdPeers::gameServices->Check_UnlockAchievement(LvlNo);
}

void AdManager::ShowRatePopUp() {
    if (RatePage::instance) RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
    if (SharePage::instance) SharePage::instance->Open();
}

void AdManager::ShowLCMoreGames() {
    if (AdPeers::moreGames) AdPeers::moreGames->Open();
}

void AdManager::HideLCMoreGames() {
    if (AdPeers::moreGames) AdPeers::moreGames->Close();
}

void AdManager::ShowSocialBtns() {
    if (AdPeers::socialButtons) AdPeers::socialButtons->Open();
}

void AdManager::HideSocialBtns() {
    if (AdPeers::socialButtons) AdPeers::socialButtons->Close();
}

// ---- coin grants and outbound links ----------------------------------------------------------------

Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await Wait(waitTime);
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

namespace {
// One static call of the plug-in. A refusal is logged and reported to the caller; it never reaches
// the player as a crash.
bool CallWebView(std::string_view method, const std::vector<std::string>& args) {
    sdk::WebViewPlugin* plugin = sdk::Services::WebView();
    if (!plugin) {
        LogError("------ ", method, " failed: no web-view plug-in");
        return false;
    }
    const sdk::PluginCallResult result = plugin->CallStatic(kWebViewClass, method, args);
    if (!result.ok) LogError("------ ", method, " failed: ", result.error);
    return result.ok;
}
}  // namespace

bool AdManager::FacebookShare(int rewardCoins) {
    if (!CallWebView("FBShare", {ShareUrl})) return false;
    if (rewardCoins > 0) StartCoroutine(AddCoinsWithDelay(kLinkRewardDelay, rewardCoins, RewardDescType::Sharing));
    return true;
}

bool AdManager::ShareIT() {
    return CallWebView("shareIt", {std::to_string(static_cast<int>(RewardDescType::Sharing))});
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

// ---- start-up --------------------------------------------------------------------------------------

void AdManager::LoadFirstScene() {
    Log("------- LoadFirstScene");
    if (Loading) Loading->SetActive(false);
    if (!Prefs::HasKey(kIsGotWelcomeGift)) {
        Log("------Give welcome gift");
        Prefs::SetString(kIsGotWelcomeGift, "true");
        if (WelcomeGiftPage::instance) {
            WelcomeGiftPage::instance->Open();
            return;
        }
        // The page calls back here when it closes; without it nothing would, and the game would
        // never leave the first scene.
        LogError("------ WelcomeGiftPage missing, opening the menu");
    }
    if (IsMenuLoaded) return;
    Log("------OpenMenuScene");
    if (Loading) Loading->SetActive(true);
    StartCoroutine(OpenMenuScene(menuAdImg ? 0.0f : kMenuWaitWithoutAdImage, false));
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await Wait(waitTime);
    if (IsMenuLoaded) co_return;
    Log("-------- CallToOpenMenuScene IsFromXml=", IsFromXml);
    Scenes::Load(kMenuSceneIndex);
    IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(std::string_view sceneName) {
    Log("------ OnSceneLoaded ", sceneName, " mode=Single");
    Runtime* rt = Runtime::Current();
    if (!rt || rt->SceneIndex(sceneName) != kMenuSceneIndex) return;
    if (Loading) Loading->SetActive(false);
    if (SlotOn(0) && menuAdImg && !IsMenuAdOpened && AdPeers::menuAdPage) {
        AdPeers::menuAdPage->Open();
        IsMenuAdOpened = true;
    }
}

}  // namespace dh
