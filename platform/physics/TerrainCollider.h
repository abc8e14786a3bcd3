// A heightfield collider: a grid of `columns` × `rows` heights, `cellSize` apart. Grid point
// (column c, row r) is at (c·cellSize, heights[r·columns + c], r·cellSize) in the object's frame:
// columns run along +X, rows along +Z, from the object's origin. Static only.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace dh {

class TerrainCollider : public Behaviour<TerrainCollider, Collider> {
  public:
    int columns = 0;
    int rows = 0;
    float cellSize = 1;
    std::vector<float> heights;

    // The surface height at a point of the object's frame, on the same triangles the collisions
    // use; outside the grid, the nearest edge's.
    float HeightAt(float localX, float localZ) const;

  private:
    std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const override;
};

}  // namespace dh
