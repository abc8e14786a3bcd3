// The driver's controls as every source sets them — the keyboard or a pad on the desktop, the
// on-screen pedals and steering buttons, a script — and the autopilot switch. The truck reads them
// every physics step.
#pragma once

#include "platform/runtime/ProcessStatic.h"

namespace dh {

struct DriveInput {
    static inline ProcessStatic<float> throttle{0.0f};  // -1 … 1 (below 0: reverse)
    static inline ProcessStatic<float> brake{0.0f};     // 0 … 1
    static inline ProcessStatic<float> steer{0.0f};     // -1 … 1 (positive: right)
    static inline ProcessStatic<bool> autopilot{false};

    static void Set(float t, float b, float s) {
        throttle = t;
        brake = b;
        steer = s;
    }
};

}  // namespace dh
