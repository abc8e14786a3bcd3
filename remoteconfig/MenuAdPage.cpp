// The menu advertisement page.
#include "remoteconfig/MenuAdPage.h"

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/tween/Tween.h"
#include "remoteconfig/DocumentLinks.h"

namespace dh {

MenuAdPage::MenuAdPage() {
    Operation("Open", &MenuAdPage::Open);
    Operation("Close", &MenuAdPage::Close);
    Operation("showMenuAd", &MenuAdPage::showMenuAd);
    Operation("MenuAdClick", &MenuAdPage::MenuAdClick);
}

void MenuAdPage::Awake() {
    ClaimSingleton(instance, *this);
    ClaimSingleton(AdPeers::menuAdPage, *this);
    SetMenuAdTexture();
    gameObject().SetActive(false);
}

// Takes the picture the manager holds at this moment; one that arrives later shows only after
// another call.
void MenuAdPage::SetMenuAdTexture() {
    if (MenuAdImg && AdManager::instance) MenuAdImg->texture = AdManager::instance->menuAdImg;
}

// Only schedules showMenuAd, under the name registered in the constructor; the page stays hidden
// until the delay is over. Without a manager the delay is 1 second.
void MenuAdPage::Open() {
    const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
    Invoke("showMenuAd", delay);
}

void MenuAdPage::showMenuAd() {
    gameObject().SetActive(true);
    if (Image* picture = MenuAdImg.get()) {
        // Real time: the fade runs whatever the game's time scale. The tween goes with the picture's
        // object, so the picture outlives every update.
        Tween::ValueTo(picture->gameObject(), TweenArgs()
                                                  .From(picture->color.a)
                                                  .To(1)
                                                  .Time(1)
                                                  .Ease(Ease::Linear)
                                                  .IgnoreTimeScale(true)
                                                  .OnUpdate([picture](float a) { picture->color.a = a; }));
    }
    if (GameObject* close = CloseBtn.get()) {
        // A tween left from an earlier showing is stopped and the full scale restored, because
        // ScaleFrom grows the button from zero to the scale it has here.
        Tween::Stop(*close);
        close->transform().localScale = {1, 1, 1};
        // The growth runs from 2.5 s to 2.9 s after the page appears.
        Tween::ScaleFrom(*close, TweenArgs().X(0).Y(0).Time(0.4f).Delay(2.5f).Ease(Ease::Spring));
    }
}

// The page closes whether or not doclinks::Open accepts the link; without a manager the link is
// empty.
void MenuAdPage::MenuAdClick() {
    const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : std::string();
    Log("MenuAdLink=", link);
    doclinks::Open(link);
    Close();
}

void MenuAdPage::Close() {
    // Drops an opening still waiting for its delay; otherwise a page closed in that time would
    // appear afterwards.
    CancelInvoke("showMenuAd");
    gameObject().SetActive(false);
}

}  // namespace dh
