// The saturating sum and the saved counters that use it.
#include "state/Counter.h"

#include <algorithm>
#include <limits>

#include "platform/store/PrefsStore.h"

namespace dh {

int SaturatingAdd(int value, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Clamp the amount first: int64 + int64 could itself overflow for an absurd amount.
    const std::int64_t sum = std::int64_t{value} + std::clamp(amount, lo - hi, hi - lo);
    return static_cast<int>(std::clamp(sum, lo, hi));
}

int AddToSavedInt(std::string_view key, std::int64_t amount) {
    const int sum = SaturatingAdd(Prefs::GetInt(key, 0), amount);
    Prefs::SetInt(key, sum);
    return sum;
}

}  // namespace dh
