// VehicleController: drives its object's Rigidbody as a wheeled vehicle on raycast wheels. The body
// and its colliders are the chassis; the wheels, engine and gearbox come from `setup`. Inputs stay
// as set until changed; the readings are those of the last fixed step.
//
// Derive from it (Behaviour<MyTruck, VehicleController>) to add the game's handling: it needs none
// of the hooks, so a subclass may override any of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/VehicleSpec.h"
#include "platform/runtime/GameObject.h"

namespace dh {

class Rigidbody;
namespace internal {
class VehicleRig;
}

class VehicleController : public Behaviour<VehicleController> {
  public:
    VehicleSpec setup;

    // throttle -1 … 1 (below 0: reverse; against the motion it brakes first), brake 0 … 1,
    // steer -1 … 1 (positive: right).
    void SetInputs(float throttle, float brake, float steer);
    void SetHandbrake(bool on);
    float throttle() const { return *throttle_; }
    float brake() const { return *brake_; }
    float steer() const { return *steer_; }
    bool handbrake() const { return *handbrake_; }

    float speedKmh() const { return readings_->speedKmh; }  // along the vehicle; negative backwards
    float rpm() const { return readings_->rpm; }
    int gear() const { return readings_->gear; }                // 1 … n forward, -1 reverse
    float steerAngle() const { return readings_->steerAngle; }  // degrees of the steered wheels
    int wheelsOnGround() const { return readings_->wheelsOnGround; }
    bool IsWheelGrounded(int wheel) const;

    // Compass heading of the vehicle's forward axis: degrees clockwise from +Z seen from above.
    float heading() const;
    // Degrees to turn to face a world point: -180 … 180, positive to the right.
    float BearingTo(Vec3 worldPoint) const;

    Rigidbody* body() const;
    // Teleports the vehicle, at rest, with the load resting on it.
    void Place(Vec3 position, Quat rotation);
    // Takes a changed `setup` into account (the wheels are rebuilt at the next step).
    void Reconfigure() { ++*revision_; }

  private:
    friend class internal::VehicleRig;
    struct Readings {
        float speedKmh = 0;
        float rpm = 0;
        int gear = 1;
        float steerAngle = 0;
        int wheelsOnGround = 0;
        std::vector<bool> grounded;
    };

    Transient<float> throttle_, brake_, steer_;
    Transient<bool> handbrake_;
    Transient<Readings> readings_;
    Transient<std::uint32_t> revision_;
};

}  // namespace dh
