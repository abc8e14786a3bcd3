// The ad manager's links: the forwards to the peers above the layer (through their seats in
// AdPeers, skipped while a seat is empty), its own pop-ups, the toast, and the web-view plug-in's
// share calls.
#include "ads/AdManager.h"

#include <string>
#include <vector>

#include "ads/AdManagerDetail.h"
#include "ads/AdPeers.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/WebViewPlugin.h"

namespace dh {

using namespace admanager;

void AdManager::ShowToast(const std::string& msg) {
    if (AdPeers::webView) {
        AdPeers::webView->ShowToastMsg(msg);
    } else if (sdk::DeviceSystem* device = sdk::Services::Device()) {
        // The bridge's toast is the system's; without the bridge the player still hears why.
        device->ShowToast(msg);
    }
}

// ---- the peers above the layer, and the pop-ups ----------------------------------------------------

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

// ---- the web-view plug-in's share calls -----------------------------------------------------------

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

}  // namespace dh
