// PlayServicesController: game-services sign-in, the leaderboard and the achievements. Only its
// registration is written so far; the controller itself comes with the engagement services. The ad
// manager reaches it through its peer seat, AdPeers::gameServices, which the controller claims when it
// wakes as an AdPeers::GameServices; until it does, the manager's sign-in check, achievements and score
// submissions do nothing.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class PlayServicesController : public Behaviour<PlayServicesController> {
  public:
    static inline PlayServicesController* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
