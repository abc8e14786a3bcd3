// The advertising layer joins here when it is built; until then there is no ad manager to report
// to, and each report is skipped as it would be while the ad manager's instance is absent.
#include "game/AdReports.h"

namespace dh::adreports {

bool HasAdManager() { return false; }
void InGame() {}
void PreLevelFail(int) {}
void LevelFail(int) {}
void LevelComplete(int, int) {}
void ShowRewardVideo(std::function<void(bool)>) {}
void ShowMoreGames() {}
void Menu() {}
void Upgrade(int) {}
void LvlSelection(int) {}

}  // namespace dh::adreports
