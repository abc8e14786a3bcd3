// Fixtures of the tween tests: frames run by hand at 60 per second, and captured error lines.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LogCapture.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::test {

inline constexpr double kStep = 1.0 / 60;

// Runs whole frames of kStep for about `seconds`.
inline void RunFor(Runtime& rt, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) rt.Frame(kStep);
}


}  // namespace dh::test
