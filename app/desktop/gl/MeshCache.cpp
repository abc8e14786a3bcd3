// Mesh upload: one interleaved vertex buffer (position, normal, uv, colour) and one index buffer.
#include "app/desktop/gl/MeshCache.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace dh::desktop {
namespace {
// Compares control blocks, not addresses, and so works even after the first mesh has died. The
// weak pointer keeps its control block allocated, so a new mesh at the same address cannot match
// it.
bool SameOwner(const std::weak_ptr<const Mesh>& w, const std::shared_ptr<const Mesh>& s) {
    return !w.owner_before(s) && !s.owner_before(w);
}

// The names in g are stale afterwards, so callers drop the entry or replace it. Names of 0 are
// ignored by GL.
void Free(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

GpuMesh Upload(const Mesh& m) {
    GpuMesh g;
    const std::size_t n = m.positions.size();
    // Colours are all or nothing: unless there is exactly one per vertex, they are left out and
    // the vertex shrinks from 12 floats (48 bytes) to 8 (32 bytes).
    g.hasColors = m.colors.size() == n;
    const std::size_t stride = g.hasColors ? 12 : 8;  // floats per vertex
    std::vector<float> data(n * stride);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * stride];
        const Vec3 p = m.positions[i];
        // Short normal or uv arrays are filled per vertex, with straight up and the zero uv, so
        // the layout stays the same.
        const Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
        v[6] = uv.x, v[7] = uv.y;
        if (g.hasColors) {
            const Color c = m.colors[i];
            v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
        }
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const auto strideBytes = static_cast<GLsizei>(stride * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, strideBytes, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, strideBytes, Offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, strideBytes, Offset(6 * sizeof(float)));
    // Left disabled, attribute 3 reads the context's current value, which SceneRenderer::DrawItems
    // sets to white.
    if (g.hasColors) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, strideBytes, Offset(8 * sizeof(float)));
    }
    glGenBuffers(1, &g.ibo);
    // The index buffer's binding belongs to the vertex array, so it is bound while the array is,
    // and stays attached once the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // The runs are copied so that drawing needs only the GpuMesh.
    g.submeshes.resize(static_cast<std::size_t>(m.submeshCount()));
    for (int i = 0; i < m.submeshCount(); ++i) g.submeshes[static_cast<std::size_t>(i)] = m.submesh(i);
    g.triangles = m.triangleCount();
    return g;
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [ptr, e] : entries_) Free(e.gpu);
}

// The pointer returned stays good while other meshes are added, since the map does not move its
// elements. It dies when Purge drops the entry or another mesh takes over the address.
const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // A match on address alone is not enough: a freed mesh's address may be given to a new
        // one, whose buffers must then be made afresh.
        if (SameOwner(it->second.owner, mesh)) return &it->second.gpu;
        Free(it->second.gpu);
        entries_.erase(it);
    }
    auto& e = entries_[mesh.get()];
    // Held weakly, so the cache does not keep a mesh alive.
    e.owner = mesh;
    e.gpu = Upload(*mesh);
    return &e.gpu;
}

// Buffers of dead meshes stay allocated until this runs, unless Get meets their address again
// first.
void MeshCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            // erase gives the next entry, as the erased iterator can no longer be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dh::desktop
