// LCMoreGames: the more-games panel of the level-complete page. The ad manager reaches it through
// `instance` and calls its operations "Open" and "Close" by name, so that it needs nothing of the class
// but its registration; while there is no instance the calls do nothing.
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
