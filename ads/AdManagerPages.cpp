// The ad manager's page reports and the interstitial rule: what each page's report asks for, the
// rate or share offer after a completed level, the pre-request one page ahead, one interstitial per
// cool-down in the order of the rotation, and the rotation walks. Every delay runs on the scaled game
// clock, so a paused level holds its pending ads.
#include "ads/AdManager.h"

#include <string>
#include <vector>

#include "ads/AdManagerDetail.h"
#include "ads/AdNetworks.h"
#include "ads/AdPeers.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"

namespace dh {

using namespace admanager;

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

}  // namespace dh
