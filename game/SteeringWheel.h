// The cab's steering wheel, turning with the truck's steering: a half turn either way at full lock.
// Sits on the wheel's object, a part of the truck.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/GameObject.h"

namespace dh {

class VehicleController;

class SteeringWheel : public Behaviour<SteeringWheel> {
public:
    float degreesAtFullLock = 180;

    void Start() override { rest_ = transform().localRotation; }
    void LateUpdate() override;

private:
    // The nearest parent's vehicle controller, searched again only when a parent on the way to it
    // (or the parents themselves) changed.
    const VehicleController* Truck();
    Quat rest_;
    struct Link {
        const GameObject* object;
        std::uint64_t componentsVersion;
    };
    Transient<std::vector<Link>> searched_;
    Transient<const VehicleController*> truck_;
};

}  // namespace dh
