// PlayServicesController: game-services sign-in, the leaderboard and the achievements. Only its registration
// is here so far: the ad manager reaches it through `instance` and its operations by name, and does nothing
// while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class PlayServicesController : public Behaviour<PlayServicesController> {
  public:
    static inline PlayServicesController* instance = nullptr;
};

}  // namespace dh
