// A static triangle mesh collider: `vertices` in the object's frame and `indices`, three per
// triangle. Static only: under a Rigidbody it is left out (and logged).
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace dh {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
  public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
