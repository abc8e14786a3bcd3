// The level and the front-end pages report to the ad manager here. Each report is skipped while
// the ad manager is absent (a scene opened on its own, a test, a build without the first scene),
// so the game plays without the advertising layer.
#include "ads/AdReports.h"

#include <utility>

#include "ads/AdManager.h"

namespace dh::adreports {

namespace {
using Page = AdManager::PageType;

void Report(Page page, int levelNumber, int score = 0) {
    if (AdManager::instance) AdManager::instance->RunActions(page, levelNumber, score);
}
}  // namespace

bool HasAdManager() {
    return AdManager::instance != nullptr;
}
void InGame() {
    Report(Page::InGame, 1);
}
void PreLevelFail(int unlockedLevels) {
    Report(Page::PreLF, unlockedLevels);
}
void LevelFail(int unlockedLevels) {
    Report(Page::LF, unlockedLevels);
}
void LevelComplete(int unlockedLevels, int balance) {
    Report(Page::LC, unlockedLevels, balance);
}
void ShowRewardVideo(std::function<void(bool)> done) {
    if (AdManager::instance) AdManager::instance->ShowRewardVideoWithCallback(std::move(done));
}
void ShowMoreGames() {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
}
void Menu() {
    Report(Page::Menu, 1);
}
void Upgrade(int unlockedLevels) {
    Report(Page::Upgrade, unlockedLevels);
}
void LvlSelection(int unlockedLevels) {
    Report(Page::LvlSelection, unlockedLevels);
}
void ShowSocialBtns() {
    if (AdManager::instance) AdManager::instance->ShowSocialBtns();
}
void HideSocialBtns() {
    if (AdManager::instance) AdManager::instance->HideSocialBtns();
}

}  // namespace dh::adreports
