// The rig's frame: auto-orbit, the touches, the inertia, the position easing, in that order. In a
// frame with drag movement the rates are applied twice (in the touch step and, damped again, in the
// inertia step).
#include "cameras/CameraTouchMovementControl.h"

#include <cmath>

#include "cameras/TouchRegion.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"

namespace dh {

CameraTouchMovementControl::CameraTouchMovementControl() {
    Operation("SetCameraPosition", &CameraTouchMovementControl::SetCameraPosition);
}

void CameraTouchMovementControl::Awake() {
    ClaimSingleton(Instance, *this);
    // Small props on these layers need not be drawn far off behind the rig.
    if (Camera* main = Camera::main())
        for (int layer : {13, 19, 28}) main->layerCullDistances[static_cast<std::size_t>(layer)] = 50;
}

void CameraTouchMovementControl::Start() { eulerAngle = transform().eulerAngles(); }

void CameraTouchMovementControl::Apply() {
    eulerAngle = transform().eulerAngles();
    const float pitch = Clamp(eulerAngle.x - yOffset, yMinLimit, yMaxLimit);
    const float yaw = eulerAngle.y + xOffset;
    transform().SetEulerAngles({pitch, yaw, 0});
}

void CameraTouchMovementControl::Damp() {
    xOffset *= kYawDamping;
    yOffset *= kPitchDamping;
}

void CameraTouchMovementControl::DragStep() {
    // A rate whose drag lies within the dead zone keeps its previous value.
    if (std::fabs(xDiff) > kDeadZone) xOffset = xDiff * response;
    if (std::fabs(yDiff) > kDeadZone) yOffset = yDiff * response;
    Damp();
    Apply();
}

void CameraTouchMovementControl::Update() {
    if (LevelFailRoateCam) {
        xDiff = kAutoOrbitDrag;
        yDiff = kAutoOrbitDrag;
        DragStep();
    }

    const TouchRegion* region = TouchRegion::Instance;
    const bool pressed = region && region->ControlsPressed;
    const bool released = region && region->ControlsReleased;
    for (const Touch& t : CurrentInput().touches()) {
        if (t.phase == TouchPhase::Began && pressed && StoreFingerID) {
            rotationRef = {t.position.x, t.position.y, 0};
            rotationFingerId = t.fingerId;
            StoreFingerID = false;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || released) {
            if (t.fingerId == rotationFingerId) {
                rotationFingerId = -1;
                StoreFingerID = true;
            }
            continue;
        }
        if (t.fingerId == rotationFingerId) {
            xDiff = t.position.x - rotationRef.x;
            yDiff = t.position.y - rotationRef.y;
            rotationRef = {t.position.x, t.position.y, 0};
            DragStep();
        }
    }

    // Inertia: every frame, touch or not, so a flick carries on and slows down geometrically.
    Damp();
    Apply();

    Vec3& local = transform().localPosition;
    if (!(local == targetPos)) local = Lerp(local, targetPos, Clamp01(Time::deltaTime() * f_PosLerpSpeed));
}

void CameraTouchMovementControl::SetCameraPosition() {
    transform().SetEulerAngles({25, 0, 0});
    Log("Camera angles is here ");
}

}  // namespace dh
