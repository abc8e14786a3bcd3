// The scenery shapes: primitives merged with tints, and a displaced sphere.
#include "platform/render/MeshLibrary.h"

#include <algorithm>

#include "platform/render/MeshMerge.h"
#include "platform/render/Primitives.h"
#include "platform/render/internal/Noise.h"

namespace dh::MeshLibrary {

Mesh LowPolyTree(const TreeStyle& s) {
    const int layers = std::max(s.layers, 1);
    const float trunkHeight = s.height * std::clamp(s.trunkShare, 0.05f, 0.9f);
    std::vector<MeshPart> parts;
    // The trunk reaches into the crown so no gap shows between it and the lowest layer.
    const float trunkTop = trunkHeight + (s.height - trunkHeight) * 0.5f;
    parts.push_back(MeshPart(Primitives::Frustum(s.trunkRadius, s.trunkRadius * 0.6f, trunkTop, s.segments))
                        .At({0, trunkTop / 2, 0})
                        .Tint(s.trunk));
    const float crown = s.height - trunkHeight;
    // Layers overlap: each cone is taller than its share of the crown.
    const float step = crown / static_cast<float>(layers);
    for (int i = 0; i < layers; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(layers);
        const float coneHeight = step * 1.8f;
        const float base = trunkHeight + step * static_cast<float>(i) * 0.85f;
        const float top = std::min(base + coneHeight, s.height);
        const float h = top - base;
        const float radius = s.crownRadius * (1.0f - 0.6f * t);
        const float shade = 0.9f + 0.2f * internal::Lattice(i, 0, 0, s.seed);
        const float turn = 360.0f * internal::Lattice(i, 1, 0, s.seed);
        parts.push_back(MeshPart(Primitives::Cone(std::max(radius, 0.1f), h, s.segments))
                            .At({0, base + h / 2, 0})
                            .Turn({0, turn, 0})
                            .Tint({s.leaves.r * shade, s.leaves.g * shade, s.leaves.b * shade, s.leaves.a}));
    }
    return Merge(parts, "Tree");
}

Mesh Rock(const RockStyle& s) {
    const int rings = std::max(s.detail, 3);
    Mesh m = Primitives::Sphere(1.0f, rings * 2, rings);
    // Displace along the sphere's own normal by noise of the undisplaced point: vertices doubled
    // at the seam and the poles move alike, so the surface stays closed.
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i];
        const float n = internal::ValueNoise3(p * 2.2f, s.seed) * 0.7f + internal::ValueNoise3(p * 5.0f, s.seed + 7) * 0.3f;
        const float r = s.radius * (1.0f + s.roughness * (n * 2 - 1));
        m.positions[i] = Vec3::Scale(p * r, s.squash);
    }
    m.colors.assign(m.positions.size(), s.color);
    m.RecalculateBounds();
    const float lift = -m.bounds.min.y;
    for (Vec3& p : m.positions) p.y += lift;
    Mesh rock = m.FlatShaded();
    rock.name = "Rock";
    return rock;
}

}  // namespace dh::MeshLibrary
