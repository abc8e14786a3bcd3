// The coin grants of the advertising layer and the default reward path of rewarded videos.
#include "ads/CallbacksController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ads/CoinsAddedPopUp.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"

namespace dh {

namespace {
const std::string kTotalCoins = "TotalCoins";  // the coin balance, as the game keeps it
}  // namespace

CallbacksController::CallbacksController() {
    Operation("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
    using RT = AdManager::RewardType;
    if (rewardType != RT::WelcomeGift && rewardType != RT::WatchVideoAgain && CoinsAddedPopUp::instance)
        CoinsAddedPopUp::instance->Open(coins, rewardDescType);
    // Read and written in one step: no frame runs in between. Amounts come from outside (the
    // configuration, a notification's data), so the sum stops at the ends of the balance's range
    // rather than wrapping round.
    const std::int64_t sum = std::int64_t{Prefs::GetInt(kTotalCoins, 0)} + coins;
    Prefs::SetInt(kTotalCoins, static_cast<int>(std::clamp<std::int64_t>(
                                   sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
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
