// VehicleController: inputs and readings. The driving itself happens in the physics step.
#include "platform/physics/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dh {

namespace {
// Holds the driver's inputs, clamped to their ranges, and works out directions on the ground plane
// from the object's current transform. BearingTo() builds on heading(), so both measure angles the
// same way. Place() moves the vehicle through its Rigidbody when it has one.
float Degrees(float radians) {
    return radians * 180 / std::numbers::pi_v<float>;
}
}  // namespace

void VehicleController::SetInputs(float throttle, float brake, float steer) {
    // NaN from a broken input source reads as released.
    auto clean = [](float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); };
    *throttle_ = clean(throttle, -1, 1);
    *brake_ = clean(brake, 0, 1);
    *steer_ = clean(steer, -1, 1);
}

void VehicleController::SetHandbrake(bool on) {
    *handbrake_ = on;
}

// A negative index, or one past the wheels in the readings, counts as not grounded.
bool VehicleController::IsWheelGrounded(int wheel) const {
    return wheel >= 0 && static_cast<std::size_t>(wheel) < readings_->grounded.size() &&
           readings_->grounded[static_cast<std::size_t>(wheel)];
}

float VehicleController::heading() const {
    Vec3 f = transform().forward();
    // With x first, the angle runs clockwise from +Z: facing -X gives -90, returned as 270.
    float deg = Degrees(std::atan2(f.x, f.z));
    return deg < 0 ? deg + 360 : deg;
}

float VehicleController::BearingTo(Vec3 worldPoint) const {
    Vec3 d = worldPoint - transform().position();
    if (d.x == 0 && d.z == 0) return 0;
    // Point at 10, heading 350: -340 wraps to 20, a short right turn.
    float deg = Degrees(std::atan2(d.x, d.z)) - heading();
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}

Rigidbody* VehicleController::body() const {
    return gameObject().GetComponent<Rigidbody>();
}

void VehicleController::Place(Vec3 position, Quat rotation) {
    if (Rigidbody* rb = body()) {
        Physics::PlaceWithRiders(*rb, position, rotation);
    } else {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
}

}  // namespace dh
