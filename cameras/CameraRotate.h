// Turns its own object about the vertical axis by the pointer motion InputManager publishes, the
// motion dying away: each frame a share (`_lerpRate`) of the pending turn is taken off, and what
// remains is turned. Without an InputManager in the scene it stays still.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class CameraRotate : public Behaviour<CameraRotate> {
public:
    float _lerpRate = 0.1f;  // share of the pending turn consumed per frame, 0 … 1
    float _xRotation = 0;    // pending yaw, degrees

    CameraRotate() = default;
    CameraRotate(const CameraRotate&) : Behaviour() {}

    // Subscribed from its start until it goes.
    void Start() override;
    void Update() override;
    void Rotate(float xMovement, float yMovement);
};

}  // namespace dh
