// Mesh: triangles with per-vertex positions, normals, texture coordinates and optional colours,
// split into submeshes (one material slot each). Models of the game are built in code (Primitives,
// Merge, MeshLibrary) and shared read-only: std::shared_ptr<const Mesh>.
//
// Winding: a triangle (a, b, c) faces the side that Cross(b − a, c − a) points to. Seen from its
// front on screen (x right, y up) it runs clockwise, so a host culls counter-clockwise faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/runtime/Math.h"

namespace dh {

// A run of the index list drawn with one material slot.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // unit length, one per position
    std::vector<Vec2> uvs;      // one per position
    std::vector<Color> colors;  // empty, or one per position (multiplied with the material's colour)
    std::vector<std::uint32_t> indices;
    // Empty means one submesh over all indices.
    std::vector<SubMesh> submeshes;
    Bounds bounds;  // of the positions; builders keep it up to date

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    int submeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh submesh(int i) const;  // an index outside the list gives an empty run

    void RecalculateBounds();
    // Smooth normals: every triangle adds its area-weighted face normal to its three corners.
    void RecalculateNormals();
    // Every triangle gets vertices of its own with the face normal: the faceted low-poly look.
    Mesh FlatShaded() const;
    // What is wrong with the mesh, or "" when it is consistent (attribute counts, indices in range,
    // whole triangles, submeshes inside the index list, unit normals, bounds covering positions).
    std::string Validate() const;
};

// Moves a finished mesh into the shared, read-only form renderers hold.
inline std::shared_ptr<const Mesh> Share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

}  // namespace dh
