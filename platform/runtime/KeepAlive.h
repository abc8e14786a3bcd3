// A component that keeps its object's tree across scene loads once it wakes: what the first scene's
// long-lived objects carry.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class KeepAlive : public Behaviour<KeepAlive> {
public:
    void Awake() override { KeepAcrossLoads(&gameObject()); }
};

}  // namespace dh
