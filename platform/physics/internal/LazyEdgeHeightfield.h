// A heightfield whose table of inner edges is filled a block of cells at a time, when a contact
// first touches a triangle of the block. Filling the whole table when a level loads costs more
// than the rest of the load together; a level's bodies touch a small part of its ground.
//
// The entries are made by Bullet's own routine, run over just that block: the routine walks the
// triangles the shape lists for an unbounded box and, for each, its neighbours; while a block is
// filled, the unbounded box is narrowed to the block (the neighbours' small boxes pass as they
// are). An entry depends only on its triangle and the triangles around it, so it is the same
// whenever it is made. Internal: includes Bullet.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <vector>

namespace dh::internal {

class LazyEdgeHeightfield : public btHeightfieldTerrainShape {
public:
    // `map` receives the entries and must outlive the shape.
    LazyEdgeHeightfield(int columns, int rows, const float* heights, float minHeight, float maxHeight,
                        btTriangleInfoMap* map);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Makes sure the table holds the triangle a contact names: Bullet calls the triangles of the
    // cell in column c and row r (2c, r) and (2c + 1, r).
    void PrepareEdges(int part, int index);

    static constexpr int kBlockCells = 16;

private:
    btTriangleInfoMap* map_;
    int cellColumns_, cellRows_;
    int blocksAcross_;
    std::vector<bool> filled_;
    bool narrowing_ = false;
    btVector3 narrowMin_, narrowMax_;
};

}  // namespace dh::internal
