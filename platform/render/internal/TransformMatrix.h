// The matrix of a transform's whole parent chain: exact for every combination of scales and turns,
// where position, rotation and lossy scale alone would lose a skew.
#pragma once

#include "platform/render/Mat4.h"
#include "platform/runtime/GameObject.h"

namespace dh::internal {

inline Mat4 LocalToWorld(const Transform& t) {
    Mat4 m = Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Mat4::TRS(p->localPosition, p->localRotation, p->localScale) * m;
    return m;
}

}  // namespace dh::internal
