// The vehicle glue of a step: a body whose object carries a VehicleController gets a rig of the
// vehicle kit (made again when the controller's wheels change), which drives it before Bullet's
// step and reads its wheels after it.
#include <memory>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/physics/internal/VehicleRig.h"
#include "platform/runtime/GameObject.h"

namespace dh::internal {

void PhysicsWorld::DriveVehicles(float dt) {
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        if (!b.body || !b.inWorld) continue;
        // Looked up again only when the object's components change: most bodies have none.
        GameObject& owner = b.rb->gameObject();
        if (b.controllerVersion != owner.componentsVersion()) {
            b.controller = owner.GetComponent<VehicleController>();
            b.controllerVersion = owner.componentsVersion();
        }
        VehicleController* vc = b.controller;
        if (!vc) {
            if (b.vehicle) {
                b.vehicle.reset();
                if (!b.kinematic) b.body->forceActivationState(ACTIVE_TAG);
            }
            continue;
        }
        if (!b.vehicle || !b.vehicle->Fits(*vc)) {
            b.vehicle.reset();
            b.vehicle = std::make_unique<VehicleRig>(*this, b, *vc);
            if (!b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
            b.resetVehicle = false;
        }
        if (b.resetVehicle) {
            b.vehicle->Reset();
            b.resetVehicle = false;
        }
        b.vehicle->PreStep(dt);
    }
}

void PhysicsWorld::SettleVehicles() {
    for (auto& bp : bodies_)
        if (bp->vehicle && bp->inWorld) bp->vehicle->PostStep();
}

}  // namespace dh::internal
