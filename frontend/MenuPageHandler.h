// The main menu: creates the saved state on the first run, shows the coin balance, applies the
// saved sound setting, and runs the menu page and the settings page. The menu's other buttons
// (more games, gifts, achievements, leaderboard, rating, sharing, sign-out) get their actions from
// other components of the scene; here they do nothing.
#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"
#include "platform/ui/Widget.h"

namespace dh {

class MenuPageHandler : public Behaviour<MenuPageHandler> {
  public:
    static inline MenuPageHandler* mee = nullptr;

    Ref<GameObject> MenuPage;
    Ref<GameObject> SettingsPage;
    Ref<GameObject> SoundONBtn;   // shown while sound is on; pressing it mutes
    Ref<GameObject> SoundOFFBtn;  // shown while muted; pressing it unmutes
    Ref<Text> TotalCoinsText;

    MenuPageHandler();

    void Awake() override { ClaimSingleton(mee, *this); }
    void Start() override;

    // Writes the saved state of a fresh install; keys already in the store are left alone.
    void FirstRunInitialization();
    void OnButtonClicked(std::string_view BtnName);
    void UpdateMenuCoins();
    // Credits the balance and refreshes the balance text of the open menu, if there is one.
    static void AddCoins(int amount);
};

}  // namespace dh
