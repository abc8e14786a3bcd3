// The social follow panel.
#include "ads/SocialBtnsController.h"

#include "ads/AdManager.h"
#include "platform/runtime/Singleton.h"
#include "platform/store/PrefsStore.h"

namespace dh {

namespace {
// Rotates through the four services, keeping at most one follow button on show. Open refreshes the
// coin labels and hands over to GetBtnDisplay, which reads the saved index and the visited keys,
// shows a button and saves the index that follows it. A click passes that service's reward to the
// ad manager and then calls GetBtnDisplay again for the next button. Index and keys live in the
// preferences, so the rotation carries on across runs.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetCoins(Text* text, int coins) {
    if (text) text->text = std::to_string(coins);
}
}  // namespace

// A key's position is the service number that ButtonOf and BtnType use, so these orders must
// change together.
const std::array<std::string, 4>& SocialBtnsController::UsedKeys() {
    static const std::array<std::string, 4> keys = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
    return keys;
}

SocialBtnsController::SocialBtnsController() {
    Operation("Open", &SocialBtnsController::Open);
    Operation("Close", &SocialBtnsController::Close);
    Operation("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
    Operation("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
    Operation("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
    Operation("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
}

void SocialBtnsController::Awake() {
    ClaimSingleton(instance, *this);
    ClaimSingleton(AdPeers::socialButtons, *this);
}

// SetActive inside Open can lead back here before Open has finished, and opening_ stops that
// second round. When other code enables the object the flag is false, and Open runs in full.
void SocialBtnsController::OnEnable() {
    if (!opening_) Open();
}

GameObject* SocialBtnsController::ButtonOf(int service) const {
    switch (service) {
        case 0: return FacebookBtn.get();
        case 1: return YoutubeBtn.get();
        case 2: return TwitterBtn.get();
        case 3: return InstagramBtn.get();
    }
    // Numbers outside 0 to 3 end here; Show accepts the null.
    return nullptr;
}

void SocialBtnsController::Open() {
    opening_ = true;
    gameObject().SetActive(true);
    opening_ = false;
    SetCoins(FBCoinsTxt.get(), FBRewardCoins);
    SetCoins(YoutubeCoinsTxt.get(), YoutubeRewardCoins);
    SetCoins(TwitterCoinsTxt.get(), TwitterRewardCoins);
    SetCoins(InstagramCoinsTxt.get(), InstagramRewardCoins);
    BtnType = Prefs::GetInt(kScocialBtnType, 0);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::Close() {
    gameObject().SetActive(false);
}

void SocialBtnsController::hideAllBtns() {
    for (int service = 0; service < 4; ++service) Show(ButtonOf(service), false);
}

void SocialBtnsController::GetBtnDisplay() {
    const auto& keys = UsedKeys();
    // Each pass tries one index and moves on; four passes cover every service, and an unvisited one
    // exists, so the loop ends.
    for (;;) {
        hideAllBtns();
        IsFoundPossibility = false;
        bool anyLeft = false;
        for (const auto& key : keys) anyLeft = anyLeft || Prefs::GetString(key, "false") == "false";
        // With every service visited the buttons stay hidden and the saved index is left alone.
        if (!anyLeft) return;
        BtnType = Prefs::GetInt(kScocialBtnType, 0);
        // The range test must come before the key lookup, since a saved index outside 0 to 3 would
        // read past the array. With 1 saved and YouTube visited but Twitter not, the first pass
        // saves 2 and the second shows Twitter and saves 3.
        if (BtnType >= 0 && BtnType <= 3 && Prefs::GetString(keys[static_cast<std::size_t>(BtnType)], "false") == "false") {
            Show(ButtonOf(BtnType), true);
            IsFoundPossibility = true;
            ++BtnType;  // after Instagram this stores 4, which the next opening reads as Facebook
            Prefs::SetInt(kScocialBtnType, BtnType);
            return;
        }
        // An index outside the services (4 after Instagram, or a damaged value) starts again at
        // Facebook, so no stored value can keep the loop going.
        BtnType = BtnType >= 0 && BtnType < 3 ? BtnType + 1 : 0;
        // The next pass reads the index back from the store, so the move has to be saved here.
        // From 3 with Instagram visited, this writes 0.
        Prefs::SetInt(kScocialBtnType, BtnType);
    }
}

// The saved index already points past Facebook, so the refresh offers the next unvisited service.
// Without an ad manager nothing is paid, but the rotation still moves on.
void SocialBtnsController::FacebookBtnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    GetBtnDisplay();
}

}  // namespace dh
