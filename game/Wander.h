// A dinosaur's stroll: it walks towards a point picked at random within its area, turns slowly,
// pauses now and then, and picks another. Walking plays its "WalkNew" clip.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class Animation;

class Wander : public Behaviour<Wander> {
public:
    Vec3 areaCentre;
    Vec3 areaSize{60, 0, 60};
    float speed = 2.5f;     // metres per second
    float turnRate = 40;    // degrees per second

    void Start() override;
    void Update() override;

private:
    void PickGoal();
    Animation* Clips();
    Vec3 goal_;
    float rest_ = 0;
    Transient<Animation*> clips_;
    Transient<std::uint64_t> clipsVersion_;
    Transient<bool> clipsKnown_;
};

}  // namespace dh
