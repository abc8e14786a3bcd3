// What a collider's description becomes in Bullet: the shape, where it sits in the collider's own
// frame, and the data Bullet reads in place (mesh arrays, heights). Internal: includes Bullet.
#pragma once

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace dh::internal {

class LazyEdgeHeightfield;

struct ColliderShape {
    // Read in place by the shape below, so declared first and freed last.
    std::vector<btScalar> heights;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    // For a triangle surface: which triangle edges are inside the surface, so that a body sliding
    // or landing on it is not kicked sideways by an edge between two flat triangles.
    std::unique_ptr<btTriangleInfoMap> edges;
    int edgeFlags = 0;
    LazyEdgeHeightfield* lazyEdges = nullptr;  // the shape below, when it fills `edges` as contacts need

    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // in the collider object's frame, scale applied
    float volume = 0;                                 // shares a body's mass out among its colliders
    bool staticOnly = false;                          // meshes and heightfields cannot move
};

}  // namespace dh::internal
