// Bullet's process-wide hooks and the world's pair filter: which objects and child shapes Bullet
// pairs up at all (layers, a body's own parts, statics), and how a new contact point is made
// (friction and bounciness per collider, straight normals at the inner edges of triangle surfaces).
#include "platform/physics/internal/BulletHooks.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <memory>

#include "platform/physics/internal/Entries.h"
#include "platform/physics/internal/LazyEdgeHeightfield.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace dh::internal {
namespace {

ColliderEntry* ShapeEntry(const btCollisionShape* s) {
    return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr;
}

// A body's colliders may sit on different layers: Bullet asks before testing each child shape.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    ColliderEntry* x = ShapeEntry(a);
    ColliderEntry* y = ShapeEntry(b);
    return !x || !y || x->world->LayersCollide(x->layer, y->layer);
}

ColliderEntry* WrapperEntry(const btCollisionObjectWrapper* w) {
    // A compound's child has its own shape; a mesh's triangle is made on the fly and has none, but
    // its object stands for one collider.
    if (ColliderEntry* e = ShapeEntry(w->getCollisionShape())) return e;
    auto* info = static_cast<ObjectInfo*>(w->getCollisionObject()->getUserPointer());
    return info ? info->collider : nullptr;
}

// After its normal is set straight, a ball's contact on a neighbouring triangle still sits off to
// the side, where the ball cut into that triangle's edge: pushing up there would spin the ball, and
// a ball dropped flat would roll away. A ball touches a surface right below its centre.
void CentreUnderBall(btManifoldPoint& cp, const btCollisionObjectWrapper* ball,
                     const btCollisionObjectWrapper* surface, bool ballIsA) {
    if (ball->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return;
    const float r = static_cast<const btSphereShape*>(ball->getCollisionShape())->getRadius();
    const btVector3 centre = ball->getWorldTransform().getOrigin();
    // Bullet's normal is on B, pointing at A.
    const btVector3 towardBall = ballIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const btVector3 onSurface = ballIsA ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    const float height = towardBall.dot(centre - onSurface);  // of the centre above the triangle's plane
    const btVector3 onPlane = centre - towardBall * height;
    const btVector3 onBall = centre - towardBall * r;
    if (ballIsA) {
        cp.m_positionWorldOnA = onBall;
        cp.m_positionWorldOnB = onPlane;
        cp.m_localPointA = ball->getWorldTransform().invXform(onBall);
        cp.m_localPointB = surface->getWorldTransform().invXform(onPlane);
    } else {
        cp.m_positionWorldOnA = onPlane;
        cp.m_positionWorldOnB = onBall;
        cp.m_localPointA = surface->getWorldTransform().invXform(onPlane);
        cp.m_localPointB = ball->getWorldTransform().invXform(onBall);
    }
    cp.m_distance1 = height - r;
}

bool IsSurface(const btCollisionObjectWrapper* w) {
    int type = w->getCollisionObject()->getCollisionShape()->getShapeType();
    return type == TERRAIN_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Friction and bounciness per collider, not per Bullet object: a truck's bed and its cab differ.
// On a triangle surface, a contact at an edge between two triangles gets the surface's normal.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
    ColliderEntry* x = WrapperEntry(w0);
    ColliderEntry* y = WrapperEntry(w1);
    if (x && y) {
        cp.m_combinedFriction = 0.5f * (x->friction + y->friction);
        cp.m_combinedRestitution = 0.5f * (x->bounciness + y->bounciness);
    }
    if (IsSurface(w0) && x && x->shape->edges) {
        if (x->shape->lazyEdges) x->shape->lazyEdges->PrepareEdges(part0, index0);
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, x->shape->edgeFlags);
        CentreUnderBall(cp, w1, w0, false);
    } else if (IsSurface(w1) && y && y->shape->edges) {
        if (y->shape->lazyEdges) y->shape->lazyEdges->PrepareEdges(part1, index1);
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, y->shape->edgeFlags);
        CentreUnderBall(cp, w0, w1, true);
    }
    return true;
}


// Which objects Bullet pairs up at all.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a =
            static_cast<ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b =
            static_cast<ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;  // a body's own parts
        if ((a->layers & b->collidesWith) == 0) return false;
        if (!a->dynamic && !b->dynamic) {
            // Static and kinematic solids never meet; a trigger meets anything that has a body.
            return (a->trigger || b->trigger) && (a->body || b->body);
        }
        return true;
    }
};

}  // namespace

void InstallBulletHooks() {
    gContactAddedCallback = ContactAdded;
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

std::unique_ptr<btOverlapFilterCallback> MakePairFilter() {
    return std::make_unique<PairFilter>();
}

}  // namespace dh::internal
