// Capsule shape for CapsuleCollider, along the chosen axis.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"
#include "platform/runtime/Log.h"

namespace dh {

// Builds a Bullet capsule from the radius, height, axis and centre, at the object's world scale.
// The sizes are worked out first, independent of the axis, which then only picks one of Bullet's
// three capsule classes. The volume goes along with the shape.
std::unique_ptr<internal::ColliderShape> CapsuleCollider::BuildShape(Vec3 scale) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        LogError("CapsuleCollider on '", gameObject().name, "' has direction ", axis, "; using 1 (Y)");
        axis = 1;
    }
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The cross-section stays round, so the larger of the two other scales wins: along Y with
    // scale (2, 1, 3), `across` is 3.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fmax(std::fabs(radius) * across, 0.001f);
    // `height` runs end to end; Bullet's counts the straight part only.
    float straight = std::fmax(std::fabs(height) * s[axis] - 2 * r, 0.0f);
    auto out = std::make_unique<internal::ColliderShape>();
    if (axis == 0) {
        out->shape = std::make_unique<btCapsuleShapeX>(r, straight);
    } else if (axis == 1) {
        out->shape = std::make_unique<btCapsuleShape>(r, straight);
    } else {
        out->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    }
    out->offset.setOrigin(internal::ToBt(Vec3::Scale(center, scale)));
    const float pi = std::numbers::pi_v<float>;
    // Cylinder plus one whole sphere from the two ends: r = 0.5 and straight = 1 give about 0.785
    // + 0.524 = 1.309.
    out->volume = pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r;
    return out;
}

}  // namespace dh
