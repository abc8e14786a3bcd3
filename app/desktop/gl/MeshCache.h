// GL buffers for the game's meshes, uploaded once and kept by the mesh's address while the mesh
// lives. Meshes are shared read-only, so a mesh never changes under its buffers.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace dh::desktop {

// One uploaded mesh: a vertex array with position (0), normal (1), uv (2) and, when the mesh has
// them, colour (3); the index runs of its submeshes.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    bool hasColors = false;
    std::vector<SubMesh> submeshes;
    std::size_t triangles = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for a mesh with no triangles.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    void Purge();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace dh::desktop
