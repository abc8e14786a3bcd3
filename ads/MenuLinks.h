// MenuLinks: what some of the main menu's framework buttons do — more games, free coins by a rewarded
// video (paid through the default reward path, which opens the coins-added pop-up) and the general
// share call. The buttons call OnButtonClicked with their own names; the rate, achievements,
// leaderboard and share-link buttons carry handlers of their own. Everything goes through the ad
// manager and does nothing while it is absent.
#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace dh {

class MenuLinks : public Behaviour<MenuLinks> {
  public:
    int FreeCoins = 200;  // paid for a free-coins video watched to its end

    MenuLinks();

    void OnButtonClicked(std::string_view BtnName);
};

}  // namespace dh
