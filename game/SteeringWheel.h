// The cab's steering wheel, turning with the truck's steering: a half turn either way at full lock.
// Sits on the wheel's object, a part of the truck.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class SteeringWheel : public Behaviour<SteeringWheel> {
public:
    float degreesAtFullLock = 180;

    void Start() override { rest_ = transform().localRotation; }
    void LateUpdate() override;

private:
    Quat rest_;
};

}  // namespace dh
