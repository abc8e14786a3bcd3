// Frame timing: the scaled delta is capped, fixed steps are capped per frame and the remainder of a
// capped frame is dropped, so the game slows down rather than falling ever further behind.
#include "platform/runtime/Clock.h"

#include <algorithm>

namespace dh {

int Clock::BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime = static_cast<float>(realDelta);
    unscaledTime += realDelta;
    float scale = std::max(0.0f, timeScale);
    deltaTime = std::min(static_cast<float>(realDelta), kMaxDeltaTime) * scale;
    time += deltaTime;
    ++frameCount;

    fixedAccumulator += deltaTime;
    // A tiny tolerance keeps 0.02 s frames from losing a step to rounding.
    constexpr double kEps = 1e-9;
    int steps = static_cast<int>((fixedAccumulator + kEps) / kFixedDeltaTime);
    if (steps > kMaxFixedStepsPerFrame) {
        steps = kMaxFixedStepsPerFrame;
        fixedAccumulator = 0;
    } else {
        fixedAccumulator -= steps * static_cast<double>(kFixedDeltaTime);
        if (fixedAccumulator < 0) fixedAccumulator = 0;
    }
    return steps;
}

}  // namespace dh
