// A sphere collider around `center`, in the object's frame. Its radius scales with the largest axis
// of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace dh {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
  public:
    float radius = 0.5f;
    Vec3 center;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
