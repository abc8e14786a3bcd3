// What the level and the front-end pages tell the advertising layer: page reports, rewarded
// videos and the more-games panel. Every call is skipped while there is no ad manager, so the game
// plays without the framework.
#pragma once

#include <functional>

namespace dh::adreports {

void InGame();                             // the level starts
void PreLevelFail(int unlockedLevels);     // the clock ran out
void LevelFail(int unlockedLevels);        // the fail page opens by a button
void LevelComplete(int unlockedLevels, int balance);
// Asks for a rewarded video; `done` hears whether it was watched to its end. Without an ad
// manager nothing is shown and `done` is never called.
void ShowRewardVideo(std::function<void(bool rewarded)> done);
void ShowMoreGames();

// Front-end pages. `unlockedLevels` is the level number the report carries.
void Menu();                            // the main menu opens (always level 1)
void Upgrade(int unlockedLevels);       // the vehicle page is shown
void LvlSelection(int unlockedLevels);  // the level page is shown
// The main menu page shows again (back from its settings) or hides: the social follow panel goes
// with it.
void ShowSocialBtns();
void HideSocialBtns();

bool HasAdManager();

}  // namespace dh::adreports
