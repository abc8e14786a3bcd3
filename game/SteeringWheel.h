// The cab's steering wheel, turning with the truck's steering: a half turn either way at full lock.
// Sits on the wheel's object, a part of the truck.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class VehicleController;

class SteeringWheel : public Behaviour<SteeringWheel> {
public:
    float degreesAtFullLock = 180;

    void Start() override;
    void LateUpdate() override;

private:
    Quat rest_;
    const VehicleController* truck_ = nullptr;  // the truck it is a part of, found once
};

}  // namespace dh
