// Devices to controls.
#include "game/DriverControls.h"

#include <algorithm>
#include <cmath>

#include "game/DriveInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/PageStack.h"

namespace dh {
namespace {

bool Held(const Ref<DriveButton>& b) { return b && b->held() && b->isActiveAndEnabled(); }

float Direction(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

float DriverControls::Ramp(float current, float target, float rate, float returnRate, float dt) {
    if (dt <= 0 || current == target) return current;
    // Towards rest first when the target is nearer to it or beyond it.
    const bool returning = std::fabs(target) < std::fabs(current) || target * current < 0;
    if (returning) {
        const float towardsRest = current > 0 ? std::max(current - returnRate * dt, 0.0f)
                                              : std::min(current + returnRate * dt, 0.0f);
        // Stops at the target when it lies between here and rest; a target beyond rest is set off
        // for from rest in the next step.
        if (target * current >= 0 && std::fabs(target) > std::fabs(towardsRest)) return target;
        return towardsRest;
    }
    const float step = rate * dt;
    return target > current ? std::min(current + step, target) : std::max(current - step, target);
}

void DriverControls::Update() {
    const Input& in = CurrentInput();
    const float dt = Time::deltaTime();

    const float steerTarget =
        std::clamp(Direction(in.GetKey("left") || in.GetKey("a"), in.GetKey("right") || in.GetKey("d")) +
                       Direction(Held(SteerLeftBtn), Held(SteerRightBtn)),
                   -1.0f, 1.0f);
    const float throttleTarget = std::clamp(
        Direction(in.GetKey("down") || in.GetKey("s"), in.GetKey("up") || in.GetKey("w") || Held(ThrottleBtn)), -1.0f,
        1.0f);
    const float brakeTarget = in.GetKey("space") || in.GetKey("pad a") || Held(BrakeBtn) ? 1.0f : 0.0f;

    steer_ = Ramp(steer_, steerTarget, steerRate, steerReturnRate, dt);
    throttle_ = Ramp(throttle_, throttleTarget, throttleRate, throttleReleaseRate, dt);
    brake_ = Ramp(brake_, brakeTarget, brakeRate, brakeReleaseRate, dt);

    const float out[3] = {
        std::clamp(throttle_ + in.GetAxis("Pad Right Trigger") - in.GetAxis("Pad Left Trigger"), -1.0f, 1.0f),
        brake_,
        std::clamp(steer_ + in.GetAxis("Pad Stick X"), -1.0f, 1.0f),
    };
    if (std::equal(std::begin(out), std::end(out), std::begin(written_))) return;
    DriveInput::Set(out[0], out[1], out[2]);
    std::copy(std::begin(out), std::end(out), std::begin(written_));
}

void DriverControls::LateUpdate() {
    if (!OnScreenControls) return;
    // Not under a page either, whose scrim would only dim them; after Update, so that a page opened
    // this frame hides them before the frame is drawn.
    const bool show = CurrentInput().lastDevice() == InputDevice::Pointer && !ui::Covered(*OnScreenControls);
    if (OnScreenControls->activeSelf() != show) OnScreenControls->SetActive(show);
}

}  // namespace dh
