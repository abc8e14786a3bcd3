// The pre-fail page template.
#include "ads/PreLFPage.h"

#include "ads/AdManager.h"
#include "platform/runtime/Singleton.h"
#include "platform/tween/Tween.h"

namespace dh {

PreLFPage::PreLFPage() {
    Operation("Open", &PreLFPage::Open);
    Operation("Close", &PreLFPage::Close);
    Operation("WatchVideoBtnClick", &PreLFPage::WatchVideoBtnClick);
}

void PreLFPage::Awake() {
    ClaimSingleton(instance, *this);
    gameObject().SetActive(false);
}

void PreLFPage::Open() {
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::PreLF, 1, 0);
    gameObject().SetActive(true);
    if (Desc) Desc->text = "You Crashed";
    if (WatchToContinueBtn) WatchToContinueBtn->SetActive(true);
    if (PopUp) {
        // MoveFrom ends where the panel stands when it is called, so the resting place is set
        // first. The panel then travels from local y 1000 to 0 in 0.4 s.
        PopUp->transform().localPosition = {0, 0, 0};
        Tween::MoveFrom(*PopUp, TweenArgs().Y(1000).Time(0.4f).IsLocal(true).Ease(Ease::Spring));
    }
    if (CloseBtn) {
        // From its full size, so that opening the page again mid-way never leaves it shrunk.
        Tween::Stop(*CloseBtn);
        CloseBtn->transform().localScale = {1, 1, 1};
        // The button waits 0.5 s and grows for 0.5 s, so it reaches full size about 1 s after the
        // page opens.
        Tween::ScaleFrom(*CloseBtn, TweenArgs().X(0).Y(0).Time(0.5f).Delay(0.5f).Ease(Ease::Spring));
    }
}

void PreLFPage::WatchVideoBtnClick() {
    // Unlike Close, this leaves LevelFailPage shut, so the level is not shown as failed.
    gameObject().SetActive(false);
}

void PreLFPage::Close() {
    gameObject().SetActive(false);
    // With no LevelFailPage set, closing just hides this page.
    if (LevelFailPage) LevelFailPage->SetActive(true);
}

}  // namespace dh
