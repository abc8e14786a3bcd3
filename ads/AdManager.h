// AdManager: the long-lived controller of the advertising layer, on the first scene's kept object.
// It runs the start-up gate (loading overlay, welcome gift on the first launch, launch count, the
// main menu), hears every screen's page report, pre-requests and shows interstitials under one
// cool-down in the order of its rotation, and dispatches rewarded videos to a one-shot callback or
// to the default reward path. The networks are reached only through the adapter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Signal.h"
#include "platform/runtime/Texture.h"

namespace dh {

class AdNetworks;

class AdManager : public Behaviour<AdManager> {
  public:
    enum class GameCategory : std::int32_t {
        Driving = 0,
        Simulation = 1,
        Action = 2,
        Racing = 3,
        Casual = 4,
        Tapping = 5,
        Match3 = 6,
        Other = 7,
    };
    enum class PageType : std::int32_t {
        Menu = 0,
        LvlSelection = 1,
        Upgrade = 2,
        InGame = 3,
        LC = 4,     // level complete
        LF = 5,     // level fail
        PreLF = 6,  // the second-chance page before a fail
    };
    enum class RewardType : std::int32_t {
        WelcomeGift = 0,
        Coins = 1,
        DoubleCoins = 2,
        Resume = 3,
        WatchVideoAgain = 4,
    };
    enum class RewardDescType : std::int32_t {
        WelcomeGift = 0,
        WatchVideo = 1,
        Sharing = 2,
        Rating = 3,
        Notification = 4,
        Other = 5,
    };
    // Hears whether the player earned the reward of the video.
    using RewardVideoCallback = std::function<void(bool rewarded)>;

    static inline AdManager* instance = nullptr;

    // ---- fields, in the order the scene gives them ----------------------------------------------
    Ref<GameObject> Loading;  // the first scene's loading overlay
    GameCategory Game_Category = GameCategory::Driving;
    float menuAdDelay = 1;
    std::string AllCommonUrl;  // settings: docs.common_url
    std::vector<int> RatingPopInLevels;
    std::vector<int> SharingPopInLevels;
    std::string ShareUrl;  // settings: share.url
    bool IsMenuAdOpened = false;
    float PopUpDelayTime = 1;
    int SessionCount = 0;  // launches before this one
    int AdIndexAtRAdsList = 0;
    int AdIndexAtVideoRAdsList = 0;
    int WelcomeGiftReward = 0;
    int RewardToWatchAnotherVideo = 0;
    std::string RateDesc;
    std::string ShareDesc;
    std::vector<int> AdInPages{1, 0, 0, 4, 0, 6};  // slot k is on when it holds k + 1
    std::vector<int> RotationAdsList{1, 2, 3};     // network codes: 1 IronSource, 2 AdMob, 3 EngineAds
    std::vector<int> RotationVideoAdsList{1, 2, 3};
    int AdDelay = 90;  // seconds of game clock between two interstitials
    float LcAdDelay = 0;
    float LfAdDelay = 0;
    float PreLfAdDelay = 0;
    float LsAdDelay = 0;
    float UpgradeAdDelay = 0;  // written by the configuration with LsAdDelay; no page reads it
    int RateCoins = 0;
    int ShareCoins = 0;
    int VideoRewardCoins = 0;
    RewardType VideoRewardType = RewardType::WelcomeGift;
    float LastAdShownTime = 0;  // −AdDelay from Awake: the first interstitial is allowed at once
    std::shared_ptr<const Texture> menuAdImg;
    std::string MenuAdImgLink;
    std::string MenuAdLinkTo;
    std::string MgLink;
    std::string ExitLink;
    bool IsMenuLoaded = false;
    std::string MenuAdUrl;
    std::vector<std::shared_ptr<const Texture>> MgImgList;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;
    // The one-shot callback of the rewarded video in progress: ShowRewardVideoWithCallback connects
    // it in place of any pending one, and the end of the video calls it once and disconnects it.
    Signal<bool> RewardSuccessEvent;
    int RotationAdCheckCount = 0;
    int RotationVideoAdCheckCount = 0;

    AdManager();
    AdManager(const AdManager&) = default;

    void Awake() override;
    void Start() override;

    // ---- page reports and ads -------------------------------------------------------------------
    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RequestAd();
    void RequestAdWithDelay();
    void ShowAd();
    void RequestRewardVideo();
    void ShowRewardVideo(int coins, RewardType type);
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void VideoWatchedSuccessfully(bool isRewarded);
    void SetInitialAdIndex();
    void setNextInterstitialAdIndex();
    void setNextVideoAdIndex();
    bool CheckAndDisplayPopUp(int LvlNo);
    bool isWifi_OR_Data_Availble() const;
    void ShowToast(const std::string& msg);

    // ---- forwards to the other singletons (nothing while the one asked is absent) ---------------
    void SubmitScore(int score);
    void ShowLeaderBoards();
    void ShowAchievements();
    void UnlockAchievements(int LvlNo);
    void ShowMoreGames();
    void GoToPush();
    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowLCMoreGames();
    void HideLCMoreGames();
    void ShowSocialBtns();
    void HideSocialBtns();

    // ---- coin grants and outbound links ---------------------------------------------------------
    // Start it on the manager, so that it outlives the caller's scene: after `waitTime` seconds of
    // game clock it credits `coins` through CallbacksController::AddCoins with the coins-added pop-up.
    Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    // The web-view plug-in's "FBShare" with ShareUrl, then `rewardCoins` (if positive) two seconds
    // later. A call the plug-in refuses is logged and grants nothing; the result says whether the
    // call went through.
    bool FacebookShare(int rewardCoins);
    // The plug-in's general share ("shareIt"). No coins. False when the plug-in refused it.
    bool ShareIT();
    // Each opens the publisher's page on that service, marks it as visited and grants `rewardCoins`
    // (if positive) two seconds later, whether or not the player follows the page.
    void FBLike(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void YoutubeSubscribe(int rewardCoins);

    // ---- start-up and scenes --------------------------------------------------------------------
    void LoadFirstScene();
    Routine OpenMenuScene(float waitTime, bool IsFromXml);
    void OnSceneLoaded(std::string_view sceneName);

    // The adapter the manager talks to; null puts back the game's own (AdController::instance).
    static void SetNetworks(AdNetworks* networks);

    // The menu-ad document's file name of a category ("Driving.xml"); empty outside the categories.
    static std::string_view MenuAdFileName(GameCategory category);
    static std::string_view PageName(PageType page);

  private:
    void ShowVideoOfRotation();
    AdNetworks& Networks() const;
    // One step of a rotation walk over `list`, shared by the interstitial and the video rotation.
    static void WalkRotation(const std::vector<int>& list, int& index, int& checkCount);
    bool SlotOn(int slot) const;
    void OpenSocialPage(std::string_view setting, const std::string& usedKey, int rewardCoins);

    Transient<Connection> pendingReward_;  // RewardSuccessEvent's one slot
};

}  // namespace dh
