// Read-add-write of the coin balance under the saturating rule.
#include "state/Coins.h"

#include "platform/store/PrefsStore.h"
#include "state/Counter.h"
#include "state/GameEnums.h"

namespace dh {

int Coins::Balance() {
    return Prefs::GetInt(GameEnums::TotalCoins, 0);
}

int Coins::Credit(std::int64_t amount) {
    const int balance = AddToSavedInt(GameEnums::TotalCoins, amount);
    Changed().Emit(balance);
    return balance;
}

Signal<int>& Coins::Changed() {
    // One for the process: its listeners are components, which disconnect as they go.
    static Signal<int> changed;
    return changed;
}

bool Coins::Spend(int price) {
    if (Balance() < price) return false;
    Credit(-std::int64_t{price});
    return true;
}

}  // namespace dh
