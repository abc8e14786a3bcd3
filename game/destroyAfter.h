// Removes its object once `destroyTime` seconds of game time have passed.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh {

class destroyAfter : public Behaviour<destroyAfter> {
public:
    float destroyTime = 5;
    float timer = 0;

    void Update() override {
        timer += Time::deltaTime();
        if (destroyTime <= timer) Destroy(&gameObject());
    }
};

}  // namespace dh
