// RatePage: the pop-up that asks the player to rate the game. Only its registration is here so far: the ad
// manager reaches it through `instance` and its operations by name, and does nothing while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class RatePage : public Behaviour<RatePage> {
  public:
    static inline RatePage* instance = nullptr;
};

}  // namespace dh
