// The coin grants of the advertising layer and the default reward path of rewarded videos.
#include "ads/CallbacksController.h"

#include "ads/CoinsAddedPopUp.h"
#include "platform/runtime/Log.h"
#include "state/Coins.h"

namespace dh {

CallbacksController::CallbacksController() {
    Operation("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
    using RT = AdManager::RewardType;
    if (rewardType != RT::WelcomeGift && rewardType != RT::WatchVideoAgain && CoinsAddedPopUp::instance)
        CoinsAddedPopUp::instance->Open(coins, rewardDescType);
    // Amounts come from outside (the configuration, a notification's data); the balance's own rule
    // keeps the sum within its range.
    Coins::Credit(coins);
}

void CallbacksController::VideoRewardCallback(bool isRewarded) {
    if (!isRewarded) return;
    AdManager* am = AdManager::instance;
    if (!am) return;
    switch (am->VideoRewardType) {
        case AdManager::RewardType::Coins:
            Log("------ Give coins as reward");
            AddCoins(am->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
            break;
        case AdManager::RewardType::DoubleCoins:
            Log("----- Give Double coins as reward");
            break;
        case AdManager::RewardType::Resume:
            Log("----- Resume Game play");
            break;
        case AdManager::RewardType::WelcomeGift:
        case AdManager::RewardType::WatchVideoAgain:
            break;
    }
}

}  // namespace dh
