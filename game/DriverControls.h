// The truck's controls from the player's devices, written to DriveInput: the keys (arrows or WASD,
// Space to brake), the on-screen controls, and a controller (stick, triggers, A to brake). Keys and
// on-screen controls are all-or-nothing, so they ramp in and out as a stick would; a controller's
// stick and triggers act as they are. DriveInput is written only when these controls change, so a
// script's `drive` keeps what it set while no device moves.
//
// The on-screen controls are shown while the player last used a pointer (mouse or finger) and
// hidden once a key or a controller is used (a host that feeds no keys, the runner, shows them),
// and hidden while a page covers them.
#pragma once

#include "game/DriveButton.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class DriverControls : public Behaviour<DriverControls> {
public:
    Ref<DriveButton> SteerLeftBtn, SteerRightBtn, ThrottleBtn, BrakeBtn;
    Ref<GameObject> OnScreenControls;  // the group of the four, shown or hidden by the rule above

    // Units of control per second: away from rest, and back towards it.
    float steerRate = 2.5f, steerReturnRate = 4.0f;
    float throttleRate = 1.6f, throttleReleaseRate = 4.0f;
    float brakeRate = 3.0f, brakeReleaseRate = 6.0f;

    void Update() override;
    void LateUpdate() override;  // shows or hides the on-screen controls

    // One step of a control ramping towards `target` over `dt` seconds: away from rest at `rate`,
    // back towards rest (and through it, when the target lies on the other side) at `returnRate`.
    static float Ramp(float current, float target, float rate, float returnRate, float dt);

private:
    float steer_ = 0, throttle_ = 0, brake_ = 0;  // the ramped keys and on-screen controls
    float written_[3] = {0, 0, 0};                // what was last written to DriveInput
};

}  // namespace dh
