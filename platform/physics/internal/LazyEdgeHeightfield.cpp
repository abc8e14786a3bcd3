// Inner edges of a heightfield, filled block by block through Bullet's own routine.
#include "platform/physics/internal/LazyEdgeHeightfield.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

namespace dh::internal {

LazyEdgeHeightfield::LazyEdgeHeightfield(int columns, int rows, const float* heights, float minHeight,
                                         float maxHeight, btTriangleInfoMap* map)
    : btHeightfieldTerrainShape(columns, rows, heights, minHeight, maxHeight, 1, false),
      map_(map),
      cellColumns_(std::max(columns - 1, 0)),
      cellRows_(std::max(rows - 1, 0)),
      blocksAcross_((cellColumns_ + kBlockCells - 1) / kBlockCells),
      filled_(static_cast<std::size_t>(blocksAcross_) * static_cast<std::size_t>((cellRows_ + kBlockCells - 1) / kBlockCells),
              false) {
    setTriangleInfoMap(map_);
}

void LazyEdgeHeightfield::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                              const btVector3& aabbMax) const {
    // The routine asks for every triangle with a box of its largest extent; the neighbours' boxes
    // are a triangle's size.
    if (narrowing_ && aabbMin.x() <= -0.5f * BT_LARGE_FLOAT) {
        btHeightfieldTerrainShape::processAllTriangles(callback, narrowMin_, narrowMax_);
        return;
    }
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
}

void LazyEdgeHeightfield::PrepareEdges(int part, int index) {
    const int column = part / 2, row = index;
    if (part < 0 || column >= cellColumns_ || row < 0 || row >= cellRows_) return;
    const int bx = column / kBlockCells, bz = row / kBlockCells;
    const std::size_t block = static_cast<std::size_t>(bz) * static_cast<std::size_t>(blocksAcross_) +
                              static_cast<std::size_t>(bx);
    if (filled_[block]) return;
    filled_[block] = true;

    // The block's cells in the shape's scaled frame (the grid is centred on it), half a cell
    // wider all round: triangles next to the block come along, which does no harm.
    const btVector3& s = getLocalScaling();
    const float c0 = static_cast<float>(bx * kBlockCells), c1 = static_cast<float>(std::min((bx + 1) * kBlockCells, cellColumns_));
    const float r0 = static_cast<float>(bz * kBlockCells), r1 = static_cast<float>(std::min((bz + 1) * kBlockCells, cellRows_));
    const float halfW = 0.5f * static_cast<float>(cellColumns_), halfL = 0.5f * static_cast<float>(cellRows_);
    narrowMin_.setValue((c0 - halfW - 0.5f) * s.x(), -BT_LARGE_FLOAT, (r0 - halfL - 0.5f) * s.z());
    narrowMax_.setValue((c1 - halfW + 0.5f) * s.x(), BT_LARGE_FLOAT, (r1 - halfL + 0.5f) * s.z());

    // The routine leaves a shape alone that has a table already.
    setTriangleInfoMap(nullptr);
    narrowing_ = true;
    btGenerateInternalEdgeInfo(this, map_);
    narrowing_ = false;
    setTriangleInfoMap(map_);
}

}  // namespace dh::internal
