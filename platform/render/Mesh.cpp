// Derived data of a mesh and its consistency check.
#include "platform/render/Mesh.h"

#include <cmath>
#include <sstream>

namespace dh {

// Computes what follows from a mesh's positions and indices (bounds, smooth normals, a faceted
// copy) and reports inconsistencies. Nothing is recalculated by itself, so code that edits
// positions must call the two Recalculate methods again or the stored bounds and normals go stale.
// FlatShaded reads its runs through submesh() and leaves the source untouched, while Validate only
// describes what it finds.
SubMesh Mesh::submesh(int i) const {
    if (submeshes.empty())
        return i == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    if (i < 0 || i >= static_cast<int>(submeshes.size())) return {};
    return submeshes[static_cast<std::size_t>(i)];
}

void Mesh::RecalculateBounds() {
    bounds = {};
    for (Vec3 p : positions) bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    // A trailing incomplete triangle is ignored: with 7 indices t takes 0 and 3, and index 6 is
    // never read.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: large faces weigh more.
        const Vec3 n = Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices that no triangle uses, or whose faces cancel out, also sum to zero and get the up
    // vector.
    for (Vec3& n : normals) {
        n = Normalized(n);
        if (Length(n) == 0) n = {0, 1, 0};  // a vertex of degenerate faces only
    }
}

Mesh Mesh::FlatShaded() const {
    Mesh out;
    out.name = name;
    const bool hasUv = uvs.size() == positions.size();
    const bool hasColor = colors.size() == positions.size();
    out.positions.reserve(indices.size());
    for (int s = 0; s < submeshCount(); ++s) {
        const SubMesh run = submesh(s);
        // The run starts where the output stands, not at run.indexStart, because skipped triangles
        // shift everything after them.
        SubMesh outRun{static_cast<std::uint32_t>(out.indices.size()), 0};
        // Widened before adding, so that a start and count near the 32-bit limit cannot wrap to a
        // small end.
        const std::size_t end = static_cast<std::size_t>(run.indexStart) + run.indexCount;
        for (std::size_t i = run.indexStart; i + 3 <= end && i + 3 <= indices.size(); i += 3) {
            const std::uint32_t tri[3] = {indices[i], indices[i + 1], indices[i + 2]};
            if (tri[0] >= positions.size() || tri[1] >= positions.size() || tri[2] >= positions.size()) continue;
            Vec3 n = Normalized(Cross(positions[tri[1]] - positions[tri[0]], positions[tri[2]] - positions[tri[0]]));
            if (Length(n) == 0) n = {0, 1, 0};
            for (std::uint32_t v : tri) {
                // The index is taken before the position is pushed, so it names the vertex about
                // to be added.
                out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
                out.positions.push_back(positions[v]);
                out.normals.push_back(n);
                // Texture coordinates get one entry per vertex even when the source's count does
                // not match, whereas colours are then left out altogether.
                out.uvs.push_back(hasUv ? uvs[v] : Vec2{});
                if (hasColor) out.colors.push_back(colors[v]);
            }
            outRun.indexCount += 3;
        }
        // A source without a submesh list gives a result without one, which still reads as a
        // single run over all indices.
        if (!submeshes.empty()) out.submeshes.push_back(outRun);
    }
    out.RecalculateBounds();
    return out;
}

std::string Mesh::Validate() const {
    std::ostringstream why;
    const std::size_t n = positions.size();
    if (normals.size() != n) why << "normals " << normals.size() << " for " << n << " positions; ";
    if (uvs.size() != n) why << "uvs " << uvs.size() << " for " << n << " positions; ";
    if (!colors.empty() && colors.size() != n) why << "colors " << colors.size() << " for " << n << " positions; ";
    if (indices.size() % 3 != 0) why << indices.size() << " indices is not whole triangles; ";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) {
            why << "index " << i << " = " << indices[i] << " out of range; ";
            break;
        }
    }
    for (std::size_t s = 0; s < submeshes.size(); ++s) {
        const SubMesh& r = submeshes[s];
        if (static_cast<std::size_t>(r.indexStart) + r.indexCount > indices.size() || r.indexStart % 3 ||
            r.indexCount % 3)
            why << "submesh " << s << " outside the index list; ";
    }
    for (std::size_t i = 0; i < normals.size(); ++i) {
        // A length of 1.0005 passes and 1.002 is reported, which leaves room for rounding.
        if (std::fabs(Length(normals[i]) - 1.0f) > 1e-3f) {
            why << "normal " << i << " has length " << Length(normals[i]) << "; ";
            break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!bounds.Contains(positions[i], 1e-4f)) {
            why << "position " << i << " outside the bounds; ";
            break;
        }
    }
    return why.str();
}

}  // namespace dh
