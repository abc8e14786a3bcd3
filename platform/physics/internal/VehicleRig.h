// The Bullet side of one VehicleController: a btRaycastVehicle on the controller's body, the wheel
// rays, and the per-step work that turns the controller's inputs into wheel forces and writes the
// wheels' poses to their objects. Internal: includes Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Drivetrain.h"
#include "platform/physics/internal/Entries.h"

namespace dh {
class VehicleController;
}

namespace dh::internal {

class VehicleRig {
  public:
    VehicleRig(PhysicsWorld& world, BodyEntry& body, VehicleController& controller);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    // Made for this controller as it is now configured.
    bool Fits(const VehicleController& controller) const;
    // Before Bullet's step: steering, engine and brakes, then the wheels' suspension and tyre impulses.
    void PreStep(float dt);
    // After it: the wheels' poses to their objects and the controller's readings.
    void PostStep();
    // Wheels at rest length, not spinning, the engine at idle in first gear.
    void Reset();

  private:
    void Telemetry(float forwardSpeed);

    PhysicsWorld& world_;
    BodyEntry& body_;
    VehicleController& controller_;
    std::uint32_t revision_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    Drivetrain drivetrain_;
    float steerAngle_ = 0;                    // degrees, of the steered wheels
    std::vector<std::uint64_t> visuals_;      // object id per wheel (0: none)
    std::vector<std::pair<int, int>> axles_;  // left and right wheel of each axle
    int driven_ = 0;
};

}  // namespace dh::internal
