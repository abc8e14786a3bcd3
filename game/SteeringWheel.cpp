// Turning the wheel about its own axis.
#include "game/SteeringWheel.h"

#include "platform/physics/VehicleController.h"

namespace dh {

void SteeringWheel::Start() {
    rest_ = transform().localRotation;
    for (GameObject* o = gameObject().parent(); o && !truck_; o = o->parent()) truck_ = o->GetComponent<VehicleController>();
}

void SteeringWheel::LateUpdate() {
    if (!truck_) return;
    // Steering right turns the rim clockwise as the driver sees it.
    transform().localRotation = rest_ * Quat::Euler(0, 0, -truck_->steer() * degreesAtFullLock);
}

}  // namespace dh
