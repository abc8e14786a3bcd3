// The coins-added pop-up.
#include "ads/CoinsAddedPopUp.h"

#include <string>

#include "ads/CallbacksController.h"
#include "ads/PopUpMotion.h"
#include "platform/runtime/Singleton.h"

namespace dh {

CoinsAddedPopUp::CoinsAddedPopUp() {
    Operation("Close", &CoinsAddedPopUp::Close);
    Operation("WatchVideoClick", &CoinsAddedPopUp::WatchVideoClick);
}

void CoinsAddedPopUp::Awake() {
    ClaimSingleton(instance, *this);
    // The instance is claimed before the object goes inactive, so other code can still reach the
    // hidden pop-up and call Open on it.
    gameObject().SetActive(false);
}

const char* CoinsAddedPopUp::ThankYouLine(AdManager::RewardDescType type) {
    using D = AdManager::RewardDescType;
    switch (type) {
        case D::WatchVideo:
            return "Thank you for Watching!";
        case D::Sharing:
            return "Thank you for Sharing!";
        case D::Rating:
            return "Thank you for Rating!";
        case D::Notification:
        case D::Other:
            return "";
        case D::WelcomeGift:
            break;
    }
    return nullptr;  // the welcome gift, and a value outside the kinds, keep the line as it was
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
    gameObject().SetActive(true);
    // A null line leaves Desc with its earlier text, while the empty line of Notification and
    // Other is not null and so clears it.
    if (const char* line = ThankYouLine(rewardType); line && Desc) Desc->text = line;
    if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";
    popup::SlideIn(PopUp.get());
    popup::GrowIn(CloseBtn.get());
}

void CoinsAddedPopUp::Close() {
    gameObject().SetActive(false);
}

void CoinsAddedPopUp::WatchVideoClick() {
    AdManager* am = AdManager::instance;
    if (!am) return;
    // The answer may come long after the tap, so the lambda captures nothing and looks up the
    // manager, the controller and the pop-up again, each with its own null check.
    am->ShowRewardVideoWithCallback([](bool rewarded) {
        if (!rewarded) return;  // a skipped or failed video pays nothing and the pop-up stays
        AdManager* manager = AdManager::instance;
        if (!manager) return;
        const int coins = manager->RewardToWatchAnotherVideo;
        // WatchVideoAgain makes AddCoins credit the balance without calling Open. With
        // RewardType::Coins this pop-up would be opened again by its own extra reward, just before
        // the Close below.
        if (CallbacksController::instance)
            CallbacksController::instance->AddCoins(coins, AdManager::RewardDescType::WatchVideo,
                                                    AdManager::RewardType::WatchVideoAgain);
        manager->ShowToast(std::to_string(coins) + " coins added successfully");
        if (instance) instance->Close();
        manager->ShowToast(std::to_string(coins) + " Coins added successfully");
    });
}

}  // namespace dh
