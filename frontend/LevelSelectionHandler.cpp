// Level page.
#include "frontend/LevelSelectionHandler.h"

#include <string>

#include "ads/AdReports.h"
#include "frontend/ShakeEffect.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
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

LevelSelectionHandler::LevelSelectionHandler() {
    Operation("LevelLockCheck", &LevelSelectionHandler::LevelLockCheck);
    Operation("LevelIconClicked", &LevelSelectionHandler::LevelIconClicked);
    Operation("LockedLevelClicked", &LevelSelectionHandler::LockedLevelClicked);
    Operation("OnButtonClick", &LevelSelectionHandler::OnButtonClick);
    Operation("SetLevelPositions", &LevelSelectionHandler::SetLevelPositions);
}

void LevelSelectionHandler::Start() {
    Time::SetTimeScale(1);  // a paused level may have left the clock stopped
    Show(CarSelectionPage, true);
    Show(LevelSelectionPage, false);
    // LevelLockCheck, called next, switches the strip back on, so this line does not leave it
    // hidden.
    Show(levelsContent, false);
    LevelLockCheck();
    ShowCoins();
    // The callback holds a bare pointer to this handler, so the connection must not outlive it;
    // Own takes charge of it.
    Own(Coins::Changed().Connect([this](int) { ShowCoins(); }));
}

void LevelSelectionHandler::ShowCoins() {
    if (TotalCoinsText) TotalCoinsText->text = std::to_string(Coins::Balance());
}

// Runs from OnEnable as well as Start, so repeated calls must give the same result: it rereads the
// stored count and sets each button outright.
void LevelSelectionHandler::LevelLockCheck() {
    Show(levelsContent, true);
    const int count = Prefs::GetInt(GameEnums::LevelsUnlocked);
    levelCount = count;
    for (int i = 0; i < TotalLevelNo; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // `count` is a number of levels and `i` starts at 0: a count of 3 opens indexes 0 to 2,
        // which are levels 1 to 3.
        const bool open = i <= count - 1;
        if (at < Levels.size() && Levels[at])
            if (auto* button = Levels[at]->GetComponent<Button>()) button->interactable = open;
        // The check only ever takes overlays away; a locked icon keeps the overlay the page gave it.
        if (open && at < DummyLevelICons.size()) Show(DummyLevelICons[at], false);
    }
    // Whole quotient: the strip stays at its start until every icon is open, then moves to its end.
    if (HorizontalGroup && !Levels.empty())
        HorizontalGroup->SetValue(static_cast<float>(count / static_cast<int>(Levels.size())));
}

// Makes no lock check of its own; a locked level is held back by LevelLockCheck making its button
// not interactable.
void LevelSelectionHandler::LevelIconClicked(int LevelNo) {
    LevelToLoad = LevelNo;
    Scenes::Load("LoadingScene");
    // LoadingPage::Start reads this name to begin its background load, so it has to be set before
    // that page starts.
    GameEnums::_SceneToLoad = std::string("Playarea");
}

void LevelSelectionHandler::LockedLevelClicked(int LevelNo) {
    // Level 5 maps to index 4. A LevelNo of 0 wraps to a huge index here, which the tests below
    // reject before the list is touched.
    const auto at = static_cast<std::size_t>(LevelNo - 1);
    if (LevelNo >= 1 && at < Levels.size() && Levels[at])
        if (auto* shake = Levels[at]->GetComponent<ShakeEffect>()) shake->Shake();
    if (sdk::DeviceSystem* device = sdk::Services::Device())
        device->ShowToast(LevelNo > 1 ? "Finish level " + std::to_string(LevelNo - 1) + " to open level " +
                                            std::to_string(LevelNo)
                                      : "Level " + std::to_string(LevelNo) + " is locked");
}

void LevelSelectionHandler::OnButtonClick(std::string_view BtnName) {
    if (BtnName == "BackBtn") {
        Show(LevelSelectionPage, false);
        Show(CarSelectionPage, true);
        if (adreports::HasAdManager()) adreports::Upgrade(Prefs::GetInt(GameEnums::LevelsUnlocked, 1));
    }
    // "MoreGamesBtn" and "FreeGiftBtn" are served by their own components.
}

void LevelSelectionHandler::SetLevelPositions() {
    // Acts only when the stored count is exactly 4; any other count leaves the strip where it is.
    if (Prefs::GetInt(GameEnums::LevelsUnlocked) != 4 || !levelsContent) return;
    levelsContent->transform().localPosition.x = -950;
}

}  // namespace dh
