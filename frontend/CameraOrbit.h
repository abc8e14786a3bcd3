// Carries its object slowly round a point, looking at it: the menu's camera circling the truck on
// its stand. It runs on real time, so the backdrop moves whatever the game's time scale.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace dh {

class CameraOrbit : public Behaviour<CameraOrbit> {
  public:
    Vec3 centre;             // what it circles and looks at
    float radius = 12;
    float height = 4;        // above the centre
    float degreesPerSecond = 6;
    float angle = 0;         // degrees round the centre, 0 looking along +z

    void Start() override { Place(); }
    void LateUpdate() override;

  private:
    void Place();
};

}  // namespace dh
