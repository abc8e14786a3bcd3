// The one rule for every number the game adds to (the coin balance, the launch count, the open
// levels): the sum is worked out wide and stops at the ends of an int's range instead of wrapping
// round, so a huge credit can never turn a balance negative, nor a long-lived counter reset.
#pragma once

#include <cstdint>
#include <string_view>

namespace dh {

// value + amount, held to [INT_MIN, INT_MAX].
int SaturatingAdd(int value, std::int64_t amount);

// Reads the saved integer under `key` (absent reads as 0), adds `amount` under the rule above and
// writes the sum back at once; returns what was written.
int AddToSavedInt(std::string_view key, std::int64_t amount);

}  // namespace dh
