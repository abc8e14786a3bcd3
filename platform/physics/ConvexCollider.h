// A convex collider: the convex hull of `points`, in the object's frame (rocks, a cab's outline).
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace dh {

class ConvexCollider : public Behaviour<ConvexCollider, Collider> {
  public:
    std::vector<Vec3> points;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
