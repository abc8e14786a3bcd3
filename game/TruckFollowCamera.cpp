// Follow and driver views.
#include "game/TruckFollowCamera.h"

namespace dh {

void TruckFollowCamera::Start() {
    if (!Target) Target = GameObject::FindWithTag("Player");
    Follow();
}

void TruckFollowCamera::Follow() {
    inCab_ = Target && Target->CompareTag("DriverCam");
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
