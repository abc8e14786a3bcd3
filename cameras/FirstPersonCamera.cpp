// Swipe to turn.
#include "cameras/FirstPersonCamera.h"

#include "platform/runtime/Runtime.h"

namespace dh {

FirstPersonCamera::FirstPersonCamera() {
    Operation("SwipeEnabler", &FirstPersonCamera::SwipeEnabler);
    Operation("SwipeDisable", &FirstPersonCamera::SwipeDisable);
}

void FirstPersonCamera::Update() {
    if (!Swipe) return;
    // The yaw adds up here and is not read back from MParent, so a rotation set elsewhere is
    // overwritten while swiping is on.
    yaw = yaw + speedH * CurrentInput().GetAxis("Mouse X");
    if (MParent) MParent->transform().SetEulerAngles({0, yaw, 0});
}

}  // namespace dh
