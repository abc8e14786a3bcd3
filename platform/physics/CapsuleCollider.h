// A capsule collider: a cylinder with round ends, `height` long end to end along the axis
// `direction` (0 = X, 1 = Y, 2 = Z), around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace dh {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Vec3 center;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
