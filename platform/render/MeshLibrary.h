// Ready-made scenery shapes built from the primitives: a low-poly conifer and a faceted rock (a
// hill is a large, flattened rock). All vertex-coloured, one submesh, pivot at the base.
#pragma once

#include <cstdint>

#include "platform/render/Mesh.h"

namespace dh::MeshLibrary {

struct TreeStyle {
    float height = 6;         // base to tip
    float trunkRadius = 0.22f;
    float trunkShare = 0.3f;  // of the height below the lowest layer of leaves
    float crownRadius = 1.8f;
    int layers = 3;           // stacked cones, each narrower
    int segments = 7;
    Color trunk{0.40f, 0.26f, 0.14f, 1};
    Color leaves{0.16f, 0.42f, 0.18f, 1};
    std::uint32_t seed = 0;   // varies the layers' turn and shade a little
};
Mesh LowPolyTree(const TreeStyle& style = {});

struct RockStyle {
    float radius = 1;
    float roughness = 0.25f;  // how far the surface strays, as a share of the radius
    Vec3 squash{1, 0.7f, 1};  // a hill: {1, 0.35f, 1} and a large radius
    int detail = 8;           // rings; twice as many segments
    Color color{0.52f, 0.5f, 0.47f, 1};
    std::uint32_t seed = 1;
};
// Flat-shaded; its lowest point sits at y = 0 so it rests on the ground.
Mesh Rock(const RockStyle& style = {});

}  // namespace dh::MeshLibrary
