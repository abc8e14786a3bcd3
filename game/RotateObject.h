// A spinning prop: a fixed turn per frame (not per second), so it keeps turning while paused.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

// Turns about its own vertical axis by `Speed` degrees a frame.
class RotateObject : public Behaviour<RotateObject> {
public:
    float Speed = 0.2f;
    void Update() override { transform().Rotate({0, Speed, 0}); }
};

}  // namespace dh
