// The coin balance, saved under GameEnums::TotalCoins. Every credit and the one debit (buying a
// truck) go through here: read fresh, add under the counters' saturating rule, write back at once,
// with no frame in between, so no caller keeps a copy across frames and no sum wraps round.
//
// Every display of the balance listens to Changed(), which tells the new balance the moment a
// credit or the debit has been written, on whatever page is open.
#pragma once

#include <cstdint>

#include "platform/runtime/Signal.h"

namespace dh {

struct Coins {
    // The saved balance; absent reads as 0.
    static int Balance();
    // Adds `amount` (negative takes away) and returns the balance written.
    static int Credit(std::int64_t amount);
    // Takes `price` only when the balance is at least that much; says whether it did.
    static bool Spend(int price);
    // Emitted with the balance written, after every Credit and Spend that wrote one.
    static Signal<int>& Changed();
};

}  // namespace dh
