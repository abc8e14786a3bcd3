// Merge: several meshes placed, tinted and joined into one, so a truck, a tree or a dinosaur is a
// handful of primitives drawn in one call.
//
//   Mesh cab = Merge({MeshPart(Primitives::Box({2, 1.2f, 1.6f})).At({0, 1.4f, 1.5f}).Tint(red),
//                     MeshPart(Primitives::Cylinder(0.45f, 0.3f)).At({1, 0.45f, 1.5f}).Turn({0, 0, 90})
//                         .Tint(black)});
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace dh {

struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::optional<Color> tint;  // multiplies the part's vertex colours (white when it has none)
    int slot = 0;               // the merged mesh's submesh that the part's first submesh joins

    explicit MeshPart(Mesh m) : mesh(Share(std::move(m))) {}
    explicit MeshPart(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}

    MeshPart& At(Vec3 p) { return position = p, *this; }
    MeshPart& Turn(Vec3 eulerDegrees) { return rotation = Quat::Euler(eulerDegrees), *this; }
    MeshPart& Orient(Quat q) { return rotation = q, *this; }
    MeshPart& Scaled(Vec3 s) { return scale = s, *this; }
    MeshPart& Tint(Color c) { return tint = c, *this; }
    MeshPart& Slot(int s) { return slot = s, *this; }
};

// Vertices keep their part's order; each submesh of the result lists its parts' triangles in
// order. The result has vertex colours when any part is tinted or coloured. A part with a zero
// scale is skipped with an error; a mirroring scale keeps its triangles facing out.
Mesh Merge(const std::vector<MeshPart>& parts, std::string name = "Merged");

}  // namespace dh
