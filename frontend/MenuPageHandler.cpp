// Main menu.
#include "frontend/MenuPageHandler.h"

#include <string>

#include "ads/AdReports.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/PrefsStore.h"
#include "state/Coins.h"
#include "state/GameEnums.h"

namespace dh {

namespace {
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

MenuPageHandler::MenuPageHandler() {
    Operation("OnButtonClicked", &MenuPageHandler::OnButtonClicked);
    Operation("UpdateMenuCoins", &MenuPageHandler::UpdateMenuCoins);
    Operation("FirstRunInitialization", &MenuPageHandler::FirstRunInitialization);
}

// Each key is tested alone, so a store that lacks just one gets that one and keeps the rest.
void MenuPageHandler::FirstRunInitialization() {
    if (!Prefs::HasKey(GameEnums::TotalCoins)) Prefs::SetInt(GameEnums::TotalCoins, 0);
    if (!Prefs::HasKey(GameEnums::LevelsUnlocked)) Prefs::SetInt(GameEnums::LevelsUnlocked, 1);
    if (!Prefs::HasKey(GameEnums::vehicleBought)) Prefs::SetString(GameEnums::vehicleBought, "1000000000");
    for (int truck = 0; truck < 10; ++truck) {
        const std::string& key = GameEnums::UnlockTexturesKey(truck);
        if (!Prefs::HasKey(key)) Prefs::SetString(key, "10000");
    }
}

void MenuPageHandler::Start() {
    // Comes first so that the steps below find the coin and level keys already stored.
    FirstRunInitialization();
    Time::SetTimeScale(1);
    UpdateMenuCoins();
    // The balance line follows every credit while the menu is open (a reward, a gift, a grant).
    Own(Coins::Changed().Connect([this](int) { UpdateMenuCoins(); }));
    if (adreports::HasAdManager()) adreports::Menu();
    // The stored value is a mute flag: 1 gives volume 0, anything else gives full volume.
    Audio::SetMasterVolume(Prefs::GetInt(GameEnums::Sound) == 1 ? 0.0f : 1.0f);
}

// Buttons are told apart by exact, case-sensitive name; a name with no branch here falls through
// with no effect.
void MenuPageHandler::OnButtonClicked(std::string_view BtnName) {
    if (BtnName == "PlayBtn") {
        Scenes::Load("LoadingScene");
        // The loading screen reads this when it starts and loads the named scene, so Play reaches
        // the level page through it.
        GameEnums::_SceneToLoad = std::string("LevelsSelection");
    } else if (BtnName == "SettingBtn") {
        Show(MenuPage, false);
        adreports::HideSocialBtns();
        Show(SettingsPage, true);
    } else if (BtnName == "HomeBtn") {
        Show(SettingsPage, false);
        Show(MenuPage, true);
        adreports::ShowSocialBtns();
    } else if (BtnName == "SoundOnBtn") {
        // Sound is on when this button is pressed, so the press mutes: the buttons swap, 1 is
        // stored for the next start, and the volume drops at once.
        Show(SoundONBtn, false);
        Show(SoundOFFBtn, true);
        Prefs::SetInt(GameEnums::Sound, 1);
        Audio::SetMasterVolume(0);
    } else if (BtnName == "SoundOFFBtn") {
        Show(SoundONBtn, true);
        Show(SoundOFFBtn, false);
        Prefs::SetInt(GameEnums::Sound, 0);
        Audio::SetMasterVolume(1);
    }
    // Every other button of the menu (more games, gifts, achievements, leaderboard, rate, share,
    // sign-out) is served by its own component.
}

void MenuPageHandler::UpdateMenuCoins() {
    if (TotalCoinsText) TotalCoinsText->text = std::to_string(Coins::Balance());
}

// Static, so it can be called with no menu open: the credit is still made and only the text
// refresh is skipped when `mee` is null.
void MenuPageHandler::AddCoins(int amount) {
    Coins::Credit(amount);
    if (mee) mee->UpdateMenuCoins();
}

}  // namespace dh
