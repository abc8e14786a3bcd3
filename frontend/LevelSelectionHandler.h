// The level page: a scrolling strip of level icons, of which only the open ones can be pressed,
// and the coin balance. Pressing an open icon remembers the level in LevelToLoad (1-based), which
// lives in memory for the whole run, and goes through the loading screen into the play scene.
// The scene "LevelsSelection" always opens on the vehicle page; this handler sees to that too.
//
// LevelToLoad is the shared state's selection value (state/Selection.h), which the level reads
// without knowing the pages.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"
#include "platform/ui/Widget.h"
#include "state/Selection.h"

namespace dh {

class LevelSelectionHandler : public Behaviour<LevelSelectionHandler> {
  public:
    static inline LevelSelectionHandler* mee = nullptr;
    static inline ProcessStatic<int>& LevelToLoad = Selection::LevelToLoad;  // the shared selection value

    Ref<GameObject> LevelSelectionPage;
    Ref<GameObject> CarSelectionPage;
    std::vector<Ref<GameObject>> Levels;           // element i: the icon of level i + 1, with a Button
    std::vector<Ref<GameObject>> DummyLevelICons;  // element i: the lock overlay over icon i
    int TotalLevelNo = 10;
    Ref<GameObject> levelsContent;  // the strip that holds the icons
    Ref<Text> TotalCoinsText;
    Ref<Scrollbar> HorizontalGroup;
    int levelCount = 0;  // the open-level count of the last lock check

    LevelSelectionHandler();

    void Awake() override { ClaimSingleton(mee, *this); }
    void OnEnable() override { LevelLockCheck(); }
    void Start() override;

    void LevelLockCheck();
    void LevelIconClicked(int LevelNo);
    // A tap on a locked level (its lock overlay): the card shakes and a toast says which level's
    // delivery opens it. Nothing else changes.
    void LockedLevelClicked(int LevelNo);
    void OnButtonClick(std::string_view BtnName);
    void SetLevelPositions();

  private:
    void ShowCoins();
};

}  // namespace dh
