// Joining meshes: positions through each part's transform, normals through its inverse transpose.
#include "platform/render/MeshMerge.h"

#include <algorithm>

#include "platform/render/Mat4.h"
#include "platform/runtime/Log.h"

namespace dh {

// Joins placed parts into one mesh in two passes and a final stitch. The first pass settles
// whether colours are needed and how many slots there are, since both must be known before the
// first vertex is written. The second appends each part's vertices and files its triangles by
// slot, and the slot lists are then strung together into one index list.
Mesh Merge(const std::vector<MeshPart>& parts, std::string name) {
    Mesh out;
    out.name = std::move(name);
    bool anyColour = false;
    int slots = 1;
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        anyColour = anyColour || p.tint || !p.mesh->colors.empty();
        // A part in slot 2 with two submeshes fills slots 2 and 3, so four slots are needed; a
        // negative slot counts as 0.
        slots = std::max(slots, std::max(p.slot, 0) + p.mesh->submeshCount());
    }
    std::vector<std::vector<std::uint32_t>> bySlot(static_cast<std::size_t>(slots));
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        const Mesh& src = *p.mesh;
        if (p.scale.x == 0 || p.scale.y == 0 || p.scale.z == 0) {
            LogError("Merge: part '", src.name, "' has a zero scale and is left out");
            continue;
        }
        const Mat4 place = Mat4::TRS(p.position, p.rotation, p.scale);
        // Normals take the inverse scale to stay perpendicular to the surface: stretching x by 2
        // halves a normal's x before it is renormalised.
        const Vec3 inv{1 / p.scale.x, 1 / p.scale.y, 1 / p.scale.z};
        // Only an odd number of negative scales mirrors: {-1, 1, 1} does, while {-1, -1, 1} is a
        // half turn.
        const bool mirrored = p.scale.x * p.scale.y * p.scale.z < 0;
        // Taken before this part's vertices go in: after a part of 24 vertices, the next part's
        // index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        const Color tint = p.tint.value_or(Color{1, 1, 1, 1});
        for (std::size_t i = 0; i < src.positions.size(); ++i) {
            out.positions.push_back(place.MultiplyPoint3x4(src.positions[i]));
            const Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3{0, 1, 0};
            out.normals.push_back(Normalized(p.rotation * Vec3::Scale(n, inv)));
            out.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2{});
            if (anyColour) {
                const Color c = i < src.colors.size() ? src.colors[i] : Color{1, 1, 1, 1};
                out.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            }
        }
        for (int s = 0; s < src.submeshCount(); ++s) {
            const SubMesh run = src.submesh(s);
            auto& dst = bySlot[static_cast<std::size_t>(std::max(p.slot, 0) + s)];
            for (std::uint32_t i = run.indexStart; i + 3 <= run.indexStart + run.indexCount; i += 3) {
                const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
                if (mirrored) {
                    dst.insert(dst.end(), {base + a, base + c, base + b});
                } else {
                    dst.insert(dst.end(), {base + a, base + b, base + c});
                }
            }
        }
    }
    for (auto& run : bySlot) {
        // Slots without triangles still get an empty run, so submesh numbers keep matching slot
        // numbers.
        if (slots > 1)
            out.submeshes.push_back({static_cast<std::uint32_t>(out.indices.size()), static_cast<std::uint32_t>(run.size())});
        out.indices.insert(out.indices.end(), run.begin(), run.end());
    }
    out.RecalculateBounds();
    return out;
}

}  // namespace dh
