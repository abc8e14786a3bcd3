// A volume on the road before a gate: when the truck drives in, the gate opens and starts humming.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class gate;

class GateSensor : public Behaviour<GateSensor> {
public:
    Ref<gate> target;
    void OnTriggerEnter(Collider& other) override;

private:
    bool opened_ = false;
};

}  // namespace dh
