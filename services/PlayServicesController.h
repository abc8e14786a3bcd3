// PlayServicesController: game-services sign-in, the leaderboard and the achievements. The ad manager
// reaches it through `instance` and calls its operations "CheckAutoSignIn", "Check_UnlockAchievement" (int),
// "SubmitScoreToLB" (int), "ShowLeaderBoards" and "ShowAchievements" by name, so that it needs nothing of
// the class but its registration; while there is no instance the call does nothing, and an operation it
// lacks is logged as an error.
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
