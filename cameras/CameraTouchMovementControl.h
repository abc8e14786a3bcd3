// A camera rig turned by finger drags: a horizontal drag turns it about the vertical axis (yaw), a
// vertical one tilts it (pitch, held between the limits), and the motion carries on and dies away
// after the finger lifts. It can orbit by itself (LevelFailRoateCam), and eases its local position
// towards `targetPos`. A drag starts only from a touch that begins on the TouchRegion.
//
// Sits on the rig's pivot; the camera is a child looking at the pivot.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class CameraTouchMovementControl : public Behaviour<CameraTouchMovementControl> {
public:
    static inline CameraTouchMovementControl* Instance = nullptr;

    static constexpr float kDeadZone = 0.01f;      // pixels of drag that change no rate
    static constexpr float kYawDamping = 0.95f;    // per application
    static constexpr float kPitchDamping = 0.9f;   // per application
    static constexpr float kAutoOrbitDrag = 3.0f;  // pixels per frame on both axes

    float xDiff = 0, yDiff = 0;      // the drag finger's motion since the last frame, pixels
    float xOffset = 0, yOffset = 0;  // yaw and pitch rates, degrees per application
    Vec3 eulerAngle;                 // working copy of the rig's rotation angles
    float response = 0.1f;           // degrees per pixel of drag
    float yMinLimit = 10, yMaxLimit = 80;
    Vec3 rotationRef;                // last screen position of the drag finger
    int rotationFingerId = -1;       // -1: no drag finger
    bool StoreFingerID = true;       // no drag finger is held, so a new one may be taken
    bool LevelFailRoateCam = false;  // auto-orbit
    Vec3 targetPos;                  // the local position the rig eases towards
    float f_PosLerpSpeed = 2;        // per second

    CameraTouchMovementControl();
    CameraTouchMovementControl(const CameraTouchMovementControl&) = default;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sets the rig to the fixed view (25°, 0°, 0°).
    void SetCameraPosition();

private:
    // The rate computation of a frame's drag, then the damping, then the application.
    void DragStep();
    void Damp();
    void Apply();
};

}  // namespace dh
