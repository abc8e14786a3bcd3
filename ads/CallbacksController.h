// CallbacksController: pays every coin grant of the advertising layer (the welcome gift, rating,
// sharing, social follows, opened notifications, the default reward of a rewarded video) and opens
// the coins-added pop-up for the grants that confirm. The default reward path is what a rewarded
// video pays when its caller gave no callback of its own.
#pragma once

#include "ads/AdManager.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class CallbacksController : public Behaviour<CallbacksController> {
  public:
    static inline CallbacksController* instance = nullptr;

    CallbacksController();

    void Awake() override { ClaimSingleton(instance, *this); }

    // Credits `coins` to the coin balance; every kind of grant but the welcome gift and the second video
    // from the pop-up opens the coins-added pop-up first.
    void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
    // The default reward of a video, as AdManager::ShowRewardVideo set it up.
    void VideoRewardCallback(bool isRewarded);
};

}  // namespace dh
