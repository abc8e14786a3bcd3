// The share pop-up.
#include "ads/SharePage.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/PopUpMotion.h"
#include "platform/runtime/Singleton.h"
#include "platform/store/PrefsStore.h"

namespace dh {

SharePage::SharePage() {
    Operation("Open", &SharePage::Open);
    Operation("ShareClick", &SharePage::ShareClick);
    Operation("Close", &SharePage::Close);
}

void SharePage::Awake() {
    ClaimSingleton(instance, *this);
    gameObject().SetActive(false);
}

void SharePage::Open() {
    gameObject().SetActive(true);
    popup::SlideIn(PopUp.get());
    if (AdManager::instance && Desc && !AdManager::instance->ShareDesc.empty())
        Desc->text = AdManager::instance->ShareDesc;
    popup::GrowIn(CloseBtn.get());
}

void SharePage::ShareClick() {
    // Marked when the share is asked for, whether or not the player completes it.
    Prefs::SetString("IsFBShared", "true");
    AdManager* am = AdManager::instance;
    // A share call the plug-in refused grants nothing (the manager logs why); the pop-up still closes.
    const bool shared = am && am->FacebookShare(0);
    if (shared && am->ShareCoins > 0)
        am->StartCoroutine(am->AddCoinsWithDelay(2, am->ShareCoins, AdManager::RewardDescType::Sharing));
    Close();
}

void SharePage::Close() {
    gameObject().SetActive(false);
}

}  // namespace dh
