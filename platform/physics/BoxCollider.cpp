// Box shape for BoxCollider.
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"

namespace dh {

std::unique_ptr<internal::ColliderShape> BoxCollider::BuildShape(Vec3 scale) const {
    // A box thinner than a millimetre would make Bullet's margin swallow it whole.
    auto half = [](float s, float k) { return std::fmax(std::fabs(s * k) * 0.5f, 0.0005f); };
    btVector3 extents(half(size.x, scale.x), half(size.y, scale.y), half(size.z, scale.z));
    auto out = std::make_unique<internal::ColliderShape>();
    out->shape = std::make_unique<btBoxShape>(extents);
    out->offset.setOrigin(internal::ToBt(Vec3::Scale(center, scale)));
    out->volume = 8 * extents.x() * extents.y() * extents.z();
    return out;
}

}  // namespace dh
