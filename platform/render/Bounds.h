// An axis-aligned box: a mesh's extent, and a renderer's in the world for culling.
#pragma once

#include "platform/render/Mat4.h"
#include "platform/runtime/Math.h"

namespace dh {

struct Bounds {
    Vec3 min;
    Vec3 max;
    bool empty = true;  // nothing encapsulated yet

    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {lo, hi, false}; }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }

    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 p, float tolerance = 0) const;
    // The point of the box nearest to `p` (p itself when inside).
    Vec3 ClosestPoint(Vec3 p) const;
    float Distance(Vec3 p) const { return dh::Distance(ClosestPoint(p), p); }
    // The box around this box after `m` (an affine transform).
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace dh
