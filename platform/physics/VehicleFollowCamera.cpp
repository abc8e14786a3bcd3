// The follow camera's easing: exponential, so it moves the same way at any frame rate.
#include "platform/physics/VehicleFollowCamera.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh {

using internal::RuntimeAccess;

// Eases a camera transform after a vehicle. SetTarget() only stores the target; Follow() resolves
// it to an object id and snaps into place, and from then on LateUpdate() eases through Track().
// Both moves look the object up by id through vehicle(), so when it is gone the camera stays where
// it is.
void VehicleFollowCamera::SetTarget(GameObject* target) {
    target_ = target;
}

GameObject* VehicleFollowCamera::vehicle() const {
    internal::World* w = internal::CurrentWorld();
    // Id 0 means nothing is followed.
    return w && *vehicleId_ ? w->FindById(*vehicleId_) : nullptr;
}

void VehicleFollowCamera::Follow() {
    *vehicleId_ = 0;
    GameObject* followed = target_.get();
    for (GameObject* o = target_; o; o = o->parent()) {
        if (o->GetComponent<Rigidbody>()) {
            followed = o;
            break;
        }
    }
    if (followed) *vehicleId_ = RuntimeAccess::IdOf(*followed);
    SnapToTarget();
}

void VehicleFollowCamera::LateUpdate() {
    Track(Time::deltaTime());
}

Vec3 VehicleFollowCamera::DesiredPosition(const GameObject& followed) const {
    const Transform& t = followed.transform();
    // Behind along the heading only: the camera neither pitches nor rolls with the truck.
    Vec3 f = t.forward();
    f.y = 0;
    f = Normalized(f);
    // A vehicle pointing straight up or down has no heading left once y is cleared, so +Z stands
    // in.
    if (f == Vec3{}) f = {0, 0, 1};
    if (const float orbit = OrbitYaw(); orbit != 0) f = Quat::Euler(0, orbit, 0) * f;
    return t.position() - f * distance + Vec3{0, height, 0};
}

Quat VehicleFollowCamera::DesiredRotation(const GameObject& followed, Vec3 from) const {
    Vec3 look = followed.transform().position() + Vec3{0, lookHeight, 0} - from;
    if (look == Vec3{}) return transform().rotation();
    return Quat::LookRotation(look);
}

void VehicleFollowCamera::SnapToTarget() {
    GameObject* followed = vehicle();
    if (!followed) return;
    Vec3 p = DesiredPosition(*followed);
    transform().SetPosition(p);
    transform().SetRotation(DesiredRotation(*followed, p));
}

void VehicleFollowCamera::Track(float dt) {
    GameObject* followed = vehicle();
    if (!followed || dt <= 0) return;
    // Damping 4 over 0.1 s closes about 33% of the gap, the same as two steps of 0.05 s towards a
    // still target.
    Vec3 p = Lerp(transform().position(), DesiredPosition(*followed), 1 - std::exp(-positionDamping * dt));
    transform().SetPosition(p);
    // Aims from the eased position p, not the desired one, so the view suits where the camera
    // really is.
    transform().SetRotation(
        Slerp(transform().rotation(), DesiredRotation(*followed, p), 1 - std::exp(-rotationDamping * dt)));
}

}  // namespace dh
