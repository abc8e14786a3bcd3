// MoreGamesWithPage: put on a page (the level-complete page) to open the more-games panel whenever
// the page shows and close it when the page goes, through the ad manager's ShowLCMoreGames and
// HideLCMoreGames. Without an ad manager it does nothing.
#pragma once

#include "ads/AdManager.h"
#include "platform/runtime/Component.h"

namespace dh {

class MoreGamesWithPage : public Behaviour<MoreGamesWithPage> {
  public:
    void OnEnable() override {
        if (AdManager::instance) AdManager::instance->ShowLCMoreGames();
    }
    void OnDisable() override {
        if (AdManager::instance) AdManager::instance->HideLCMoreGames();
    }
};

}  // namespace dh
