// LCMoreGames: the more-games panel of the level-complete page. Only its registration is written so
// far; the panel itself comes with the remote configuration. The ad manager reaches it through its
// peer seat, AdPeers::moreGames, which the panel claims when it wakes as an AdPeers::Panel; until it
// does, the manager's ShowLCMoreGames and HideLCMoreGames do nothing.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class LCMoreGames : public Behaviour<LCMoreGames> {
  public:
    static inline LCMoreGames* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
