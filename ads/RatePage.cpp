// The rate pop-up.
#include "ads/RatePage.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/PopUpMotion.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh {

namespace {
const std::string kIsRated = "IsRated";

void Show(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

RatePage::RatePage() {
    Operation("Open", &RatePage::Open);
    Operation("StarClick", &RatePage::StarClick);
    Operation("RateClick", &RatePage::RateClick);
    Operation("ThankYouClick", &RatePage::ThankYouClick);
    Operation("Close", &RatePage::Close);
}

void RatePage::Awake() {
    ClaimSingleton(instance, *this);
    gameObject().SetActive(false);
}

void RatePage::Open() {
    gameObject().SetActive(true);
    popup::SlideIn(PopUp.get());
    // StarClick only ever fills stars, so this is the one place that empties them. Both buttons
    // stay hidden until a star is chosen.
    for (const Ref<GameObject>& star : FillStars) Show(star, false);
    Show(ThankYouBtn, false);
    Show(RateBtn, false);
    if (AdManager::instance && Desc && !AdManager::instance->RateDesc.empty())
        Desc->text = AdManager::instance->RateDesc;
}

// The loop is bounded by the number of images as well as by the count: StarClick(3) fills indexes
// 0 to 2, and a count of 5 with four images fills those four.
void RatePage::StarClick(int StarCount) {
    Show(RateBtn, false);
    Show(ThankYouBtn, false);
    // Stars already filled stay filled: five and then two leaves five shown.
    for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i)
        Show(FillStars[static_cast<std::size_t>(i)], true);
    // The latest count decides, not the stars shown: 5 and then 2 ends with ThankYouBtn.
    Show(StarCount >= 4 ? RateBtn : ThankYouBtn, true);
}

void RatePage::RateClick() {
    // Marked on the tap itself, before the store opens, so it does not depend on what the player
    // does there.
    Prefs::SetString(kIsRated, "true");
    if (sdk::DeviceSystem* device = sdk::Services::Device())
        device->OpenURL("market://details?id=" + Settings::Current().Get("app.identifier"));
    if (AdManager* am = AdManager::instance; am && am->RateCoins > 0)
        am->StartCoroutine(am->AddCoinsWithDelay(2, am->RateCoins, AdManager::RewardDescType::Rating));
    RateSuccessCallBack.Emit();
    Close();
}

void RatePage::ThankYouClick() {
    // The same mark and signal as RateClick, but without the store page or coins.
    Prefs::SetString(kIsRated, "true");
    RateSuccessCallBack.Emit();
    Close();
}

void RatePage::Close() {
    gameObject().SetActive(false);
}

}  // namespace dh
