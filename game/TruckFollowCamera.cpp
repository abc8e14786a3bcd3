// Follow and driver views.
#include "game/TruckFollowCamera.h"

namespace dh {

void TruckFollowCamera::Start() {
    if (!Target) Target = GameObject::FindWithTag("Player");
    Follow();
}

void TruckFollowCamera::Follow() {
    inCab_ = Target && Target->CompareTag("DriverCam");
    if (Orbit) Orbit->transform().SetRotation(Quat{});
    SetTarget(Target);
    VehicleFollowCamera::Follow();
    if (inCab_) Track(0);
}

void TruckFollowCamera::Track(float dt) {
    if (inCab_ && Target) {
        // In the cab the camera is the driver's head: it goes wherever the point goes.
        transform().SetPosition(Target->transform().position());
        transform().SetRotation(Target->transform().rotation());
        return;
    }
    VehicleFollowCamera::Track(dt);
}

}  // namespace dh

namespace dh {

float TruckFollowCamera::OrbitYaw() const {
    if (inCab_ || !Orbit) return 0;
    return Orbit->transform().eulerAngles().y;
}

}  // namespace dh
