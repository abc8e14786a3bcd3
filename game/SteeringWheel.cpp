// Turning the wheel about its own axis.
#include "game/SteeringWheel.h"

#include "platform/physics/VehicleController.h"

namespace dh {

void SteeringWheel::LateUpdate() {
    const VehicleController* truck = nullptr;
    for (GameObject* o = gameObject().parent(); o && !truck; o = o->parent()) truck = o->GetComponent<VehicleController>();
    if (!truck) return;
    // Steering right turns the rim clockwise as the driver sees it.
    transform().localRotation = rest_ * Quat::Euler(0, 0, -truck->steer() * degreesAtFullLock);
}

}  // namespace dh
