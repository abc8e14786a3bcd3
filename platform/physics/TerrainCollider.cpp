// Heightfield shape for TerrainCollider, and the height lookup on the same triangles.
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ColliderShape.h"
#include "platform/physics/internal/LazyEdgeHeightfield.h"
#include "platform/runtime/Log.h"

namespace dh {

float TerrainCollider::HeightAt(float localX, float localZ) const {
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * rows ||
        cellSize <= 0)
        return 0;
    float gx = std::clamp(localX / cellSize, 0.0f, static_cast<float>(columns - 1));
    float gz = std::clamp(localZ / cellSize, 0.0f, static_cast<float>(rows - 1));
    int c = std::min(static_cast<int>(gx), columns - 2);
    int r = std::min(static_cast<int>(gz), rows - 2);
    float fx = gx - static_cast<float>(c);
    float fz = gz - static_cast<float>(r);
    auto h = [&](int dc, int dr) { return heights[static_cast<std::size_t>((r + dr) * columns + c + dc)]; };
    // Bullet splits each cell along the diagonal from (c+1, r) to (c, r+1).
    if (fx + fz <= 1) return h(0, 0) + (h(1, 0) - h(0, 0)) * fx + (h(0, 1) - h(0, 0)) * fz;
    return h(1, 1) + (h(0, 1) - h(1, 1)) * (1 - fx) + (h(1, 0) - h(1, 1)) * (1 - fz);
}

std::unique_ptr<internal::ColliderShape> TerrainCollider::BuildShape(Vec3 scale) const {
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * rows) {
        LogError("TerrainCollider on '", gameObject().name, "' has ", heights.size(), " heights for ",
                 columns, " x ", rows, " points (at least 2 x 2). It is left out");
        return nullptr;
    }
    if (!(cellSize > 0)) {
        LogError("TerrainCollider on '", gameObject().name, "' has cell size ", cellSize, ". It is left out");
        return nullptr;
    }
    auto out = std::make_unique<internal::ColliderShape>();
    out->staticOnly = true;
    out->heights.reserve(heights.size());
    for (float h : heights) out->heights.push_back(h * scale.y);
    auto [lo, hi] = std::minmax_element(out->heights.begin(), out->heights.end());
    float minH = *lo;
    float maxH = std::max(*hi, minH + 0.001f);
    // The table of inner edges is filled where contacts need it.
    out->edges = std::make_unique<btTriangleInfoMap>();
    auto field = std::make_unique<internal::LazyEdgeHeightfield>(columns, rows, out->heights.data(), minH, maxH,
                                                                 out->edges.get());
    float sx = cellSize * std::fabs(scale.x);
    float sz = cellSize * std::fabs(scale.z);
    field->setLocalScaling(btVector3(sx, 1, sz));
    // Big grids take many rays (wheels, probes): the accelerator keeps each one short.
    if (columns * rows >= 64 * 64) field->buildAccelerator();
    // Bullet centres the grid on its bounding box; ours starts at the object's origin.
    out->offset.setOrigin(btVector3(0.5f * static_cast<float>(columns - 1) * sx, 0.5f * (minH + maxH),
                                    0.5f * static_cast<float>(rows - 1) * sz));
    out->lazyEdges = field.get();
    out->shape = std::move(field);
    return out;
}

}  // namespace dh
