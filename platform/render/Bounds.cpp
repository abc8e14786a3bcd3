// Growing, testing and transforming boxes.
#include "platform/render/Bounds.h"

#include <algorithm>
#include <cmath>

namespace dh {

// Grows an axis-aligned box from points or other boxes and answers containment, nearest-point and
// transform queries. The empty flag comes first in each method: the first point replaces both
// corners outright, and the queries settle an empty box before reading them.
void Bounds::Encapsulate(Vec3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.empty) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

bool Bounds::Contains(Vec3 p, float tolerance) const {
    if (empty) return false;
    return p.x >= min.x - tolerance && p.x <= max.x + tolerance && p.y >= min.y - tolerance &&
           p.y <= max.y + tolerance && p.z >= min.z - tolerance && p.z <= max.z + tolerance;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const {
    // An empty box hands the point back, so Distance in the header comes out as 0.
    if (empty) return p;
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

Bounds Bounds::Transformed(const Mat4& m) const {
    if (empty) return *this;
    // Each world axis gathers the smallest and largest contribution of every local axis.
    Bounds out;
    out.empty = false;
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float rmin[3], rmax[3];
    for (int row = 0; row < 3; ++row) {
        // Translation starts both sums. With a coefficient of -2 and a local range of 1 to 3, the
        // products are -2 and -6, so the minimum gains -6 and the maximum -2.
        rmin[row] = rmax[row] = m.at(row, 3);
        for (int col = 0; col < 3; ++col) {
            const float a = m.at(row, col) * lo[col];
            const float b = m.at(row, col) * hi[col];
            rmin[row] += std::min(a, b);
            rmax[row] += std::max(a, b);
        }
    }
    out.min = {rmin[0], rmin[1], rmin[2]};
    out.max = {rmax[0], rmax[1], rmax[2]};
    return out;
}

}  // namespace dh
