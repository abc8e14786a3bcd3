// A box collider: `size` edge lengths around `center`, in the object's frame.
#pragma once

#include "platform/physics/Collider.h"

namespace dh {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    Vec3 size{1, 1, 1};
    Vec3 center;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
