// The road's centre line of a level, start first: what the autopilot follows.
#pragma once

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class Route : public Behaviour<Route> {
public:
    std::vector<Vec3> points;  // world positions once the level stands at the origin
    float cautiousSpeedKmh = 28;  // what a careful driver does with a load on the straight

    static inline Route* current = nullptr;
    void Awake() override { ClaimSingleton(current, *this); }
};

}  // namespace dh
