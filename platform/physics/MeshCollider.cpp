// Static triangle mesh shape for MeshCollider.
#include "platform/physics/MeshCollider.h"

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"
#include "platform/runtime/Log.h"

namespace dh {

// Checks the vertex and index lists, copies them scaled into a ColliderShape and builds Bullet's
// triangle mesh over those copies. Bad input is logged and gives null before anything is built.
// The mesh is marked static only, and edge information is generated for its triangles.
std::unique_ptr<internal::ColliderShape> MeshCollider::BuildShape(Vec3 scale) const {
    const std::size_t n = vertices.size();
    if (indices.size() < 3 || indices.size() % 3 != 0) {
        LogError("MeshCollider on '", gameObject().name, "' has ", indices.size(),
                 " indices; it needs three per triangle. It is left out");
        return nullptr;
    }
    // Bullet does not check indices itself, and one out of range would read past the vertices.
    // With no vertices, the first index already fails.
    for (int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= n) {
            LogError("MeshCollider on '", gameObject().name, "' has index ", i, " with ", n,
                     " vertices. It is left out");
            return nullptr;
        }
    }
    auto out = std::make_unique<internal::ColliderShape>();
    out->staticOnly = true;
    out->vertices.reserve(n * 3);
    for (const Vec3& v : vertices) {
        Vec3 s = Vec3::Scale(v, scale);
        out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
    }
    // Bullet's vertex array keeps pointers into these two lists instead of copying them. They must
    // live as long as the shape and not be resized after this.
    out->indices = indices;
    out->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out->indices.size() / 3), out->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(n), out->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
    out->edges = std::make_unique<btTriangleInfoMap>();
    // Records how neighbouring triangles meet, so contacts on inner edges can be corrected and
    // bodies do not catch on the seams. The shape keeps a pointer to the map, which `out`
    // therefore owns.
    btGenerateInternalEdgeInfo(shape.get(), out->edges.get());
    // Authored meshes may face either way.
    out->edgeFlags = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
    out->shape = std::move(shape);
    return out;
}

}  // namespace dh
