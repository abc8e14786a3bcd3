// Sphere shape for SphereCollider.
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"

namespace dh {

// Bakes the object's scale into a Bullet sphere's radius, centre offset and volume, since the
// shape itself is given no scale.
std::unique_ptr<internal::ColliderShape> SphereCollider::BuildShape(Vec3 scale) const {
    float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Signs are dropped, so radius 0.5 under scale (1, -3, 2) gives 1.5; a zero radius becomes
    // 0.001.
    float r = std::fmax(std::fabs(radius) * k, 0.001f);
    auto out = std::make_unique<internal::ColliderShape>();
    out->shape = std::make_unique<btSphereShape>(r);
    out->offset.setOrigin(internal::ToBt(Vec3::Scale(center, scale)));
    out->volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    return out;
}

}  // namespace dh
