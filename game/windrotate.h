// Wind-turbine blades: a fixed turn per frame (not per second), so they keep turning while paused.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

// Turns about its own Z axis by 2 degrees a frame (wind-turbine blades).
class windrotate : public Behaviour<windrotate> {
public:
    void Update() override { transform().Rotate({0, 0, 2}); }
};

}  // namespace dh
