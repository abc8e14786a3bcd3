// Pending turn, eased out.
#include "cameras/CameraRotate.h"

#include <cmath>

#include "cameras/InputManager.h"

namespace dh {

void CameraRotate::Start() {
    Own(InputManager::Subscribe([this](float dx, float dy) { Rotate(dx, dy); }));
}

void CameraRotate::Rotate(float xMovement, float /*yMovement: no effect*/) { _xRotation = _xRotation + xMovement; }

void CameraRotate::Update() {
    _xRotation = _xRotation + (0 - _xRotation) * Clamp01(_lerpRate);
    // About the world's vertical axis, whatever the object's own tilt; a turn too small to see
    // (the pending turn never quite reaches 0) is not worked out.
    if (std::fabs(_xRotation) < 1e-6f) return;
    transform().SetRotation(Quat::Euler(0, _xRotation, 0) * transform().rotation());
}

}  // namespace dh
