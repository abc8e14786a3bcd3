// Convex hull shape for ConvexCollider.
#include "platform/physics/ConvexCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"
#include "platform/runtime/Log.h"

namespace dh {

std::unique_ptr<internal::ColliderShape> ConvexCollider::BuildShape(Vec3 scale) const {
    if (points.size() < 4) {
        LogError("ConvexCollider on '", gameObject().name, "' has ", points.size(),
                 " points; a hull needs at least 4. It is left out");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : points) hull->addPoint(internal::ToBt(Vec3::Scale(p, scale)), false);
    hull->recalcLocalAabb();
    // A hull's margin lies outside its points: keep it thin so goods sit on what is drawn.
    hull->setMargin(0.01f);
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    auto out = std::make_unique<internal::ColliderShape>();
    // The box around the hull overstates its volume; only the share of a body's mass rests on it.
    out->volume = d.x() * d.y() * d.z() * 0.5f;
    out->shape = std::move(hull);
    return out;
}

}  // namespace dh
