// Turning the wheel about its own axis.
#include "game/SteeringWheel.h"

#include "platform/physics/VehicleController.h"

namespace dh {

const VehicleController* SteeringWheel::Truck() {
    std::vector<Link>& searched = *searched_;
    bool same = !searched.empty();
    const GameObject* o = gameObject().parent();
    for (std::size_t i = 0; same && i < searched.size(); ++i, o = o ? o->parent() : nullptr)
        same = o == searched[i].object && o->componentsVersion() == searched[i].componentsVersion;
    // Found: the walk stopped at the truck; not found: it went up to the top.
    if (same && (*truck_ || !o)) return *truck_;
    searched.clear();
    *truck_ = nullptr;
    for (GameObject* p = gameObject().parent(); p && !*truck_; p = p->parent()) {
        searched.push_back({p, p->componentsVersion()});
        *truck_ = p->GetComponent<VehicleController>();
    }
    return *truck_;
}

void SteeringWheel::LateUpdate() {
    const VehicleController* truck = Truck();
    if (!truck) return;
    // Steering right turns the rim clockwise as the driver sees it.
    transform().localRotation = rest_ * Quat::Euler(0, 0, -truck->steer() * degreesAtFullLock);
}

}  // namespace dh
