/*
 * Turns the name a menu button passes in into one ad manager call; two spellings lead to each
 * action, the match is exact, and any other name does nothing.
 */
#include "ads/MenuLinks.h"

#include "ads/AdManager.h"

namespace dh {

MenuLinks::MenuLinks() {
    Operation("OnButtonClicked", &MenuLinks::OnButtonClicked);
}

void MenuLinks::OnButtonClicked(std::string_view BtnName) {
    AdManager* am = AdManager::instance;
    if (!am) return;
    if (BtnName == "MoreGameBtn" || BtnName == "MoreGamesBtn") {
        am->ShowMoreGames();
    } else if (BtnName == "GiftCoinsBtn" || BtnName == "FreeGiftBtn") {
        am->ShowRewardVideo(FreeCoins, AdManager::RewardType::Coins);
    } else if (BtnName == "GShareBtn" || BtnName == "Settings_ShareBtn") {
        am->ShareIT();
    }
}

}  // namespace dh
