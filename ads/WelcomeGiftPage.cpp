// The welcome-gift pop-up.
#include "ads/WelcomeGiftPage.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/PopUpMotion.h"
#include "platform/runtime/Singleton.h"

namespace dh {

// Shows the welcome gift, credits it when claimed and lets the game go on to its first scene, with
// both claiming and closing leaving through Close.
WelcomeGiftPage::WelcomeGiftPage() {
    Operation("Open", &WelcomeGiftPage::Open);
    Operation("claimBtnClick", &WelcomeGiftPage::claimBtnClick);
    Operation("Close", &WelcomeGiftPage::Close);
}

void WelcomeGiftPage::Awake() {
    ClaimSingleton(instance, *this);
    gameObject().SetActive(false);
}

void WelcomeGiftPage::Open() {
    gameObject().SetActive(true);
    popup::SlideIn(PopUp.get());
}

void WelcomeGiftPage::claimBtnClick() {
    // Crediting needs both singletons; without either, no coins are added, yet the page still
    // closes and the game goes on.
    if (AdManager::instance && CallbacksController::instance)
        CallbacksController::instance->AddCoins(AdManager::instance->WelcomeGiftReward,
                                                AdManager::RewardDescType::WelcomeGift,
                                                AdManager::RewardType::WelcomeGift);
    // One claim: the button goes dead before anything else can press it.
    if (ClaimBtn)
        if (Button* button = ClaimBtn->GetComponent<Button>()) button->interactable = false;
    Close();
}

void WelcomeGiftPage::Close() {
    gameObject().SetActive(false);
    // This is the page's one way onward, so every path that hides it after Open must come through
    // here.
    if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

}  // namespace dh
