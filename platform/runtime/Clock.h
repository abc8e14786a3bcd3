// The game clock: scaled time (stands still at time scale 0), unscaled real time, and the fixed
// physics step.
#pragma once

#include <cstdint>

namespace dh {

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame slows the game instead of spiralling
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a frame never advances scaled time further

    float timeScale = 1.0f;
    float deltaTime = 0;          // scaled, this frame
    float unscaledDeltaTime = 0;  // real, this frame
    double time = 0;              // scaled time since start
    double unscaledTime = 0;      // real time since start
    double fixedTime = 0;         // scaled time reached by the fixed steps
    std::int64_t frameCount = 0;
    double fixedAccumulator = 0;

    // Starts a frame of `realDelta` seconds: updates the deltas and the times, and returns how many
    // fixed steps this frame runs.
    int BeginFrame(double realDelta);
};

}  // namespace dh
