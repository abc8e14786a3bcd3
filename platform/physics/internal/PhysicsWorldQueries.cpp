// The world's ray casts: Bullet's ray test among our colliders by layer and trigger rules, with
// boxes met exactly.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace dh::internal {
namespace {

// Where a ray from `from` to `to` enters a box, as a fraction of its length, and the face's normal;
// false when it misses or starts inside.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                  float& fraction, btVector3& normal) {
    const btVector3 o = box.invXform(from);
    const btVector3 d = box.getBasis().transpose() * (to - from);
    float enter = 0, leave = 1;
    int face = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            face = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (face < 0) return false;
    btVector3 n(0, 0, 0);
    n[face] = side;
    normal = box.getBasis() * n;
    fraction = enter;
    return true;
}

// The closest hit of a ray among our colliders, by layer and trigger rules, skipping one body.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool hitTriggers,
                const BodyEntry* ignore)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(hitTriggers), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) return false;
        if (ignore_ && info->body == ignore_) return false;
        if (info->trigger && !triggers_) return false;
        if ((info->layers & mask_) == 0) return false;
        // Bullet's ray test against a convex shape works by convex casting, which now and then
        // misses a big box outright (a slab of ground under a wheel): boxes are met exactly here.
        if (info->collider && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
            float f = 0;
            btVector3 n;
            if (RayEntersBox(m_rayFromWorld, m_rayToWorld, o->getWorldTransform(),
                             box->getHalfExtentsWithMargin(), f, n) &&
                f < boxFraction) {
                boxFraction = f;
                boxNormal = n;
                boxEntry = info->collider;
                boxObject = o;
            }
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = ColliderAt(r.m_collisionObject, index);
        // A compound's children each have a layer of their own.
        if (!e || ((1u << e->layer) & mask_) == 0) return m_closestHitFraction;
        entry = e;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    // The nearer of Bullet's hit and the boxes'.
    void Settle() {
        if (!boxEntry || (entry && m_closestHitFraction <= boxFraction)) return;
        entry = boxEntry;
        m_closestHitFraction = boxFraction;
        m_collisionObject = boxObject;
        m_hitNormalWorld = boxNormal;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, boxFraction);
    }

    ColliderEntry* entry = nullptr;
    mutable float boxFraction = 1;
    mutable btVector3 boxNormal{0, 1, 0};
    mutable ColliderEntry* boxEntry = nullptr;
    mutable const btCollisionObject* boxObject = nullptr;

  private:
    std::uint32_t mask_;
    bool triggers_;
    const BodyEntry* ignore_;
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers, const BodyEntry* ignore) {
    Materialize();
    Vec3 dir = Normalized(direction);
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    // A ray to infinity would lose all precision at its far end.
    const float length = std::min(maxDistance, 1.0e5f);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    btVector3 point, normal;
    float fraction = 0;
    ColliderEntry* entry = CastRay(from, to, layerMask, hitTriggers, ignore, point, normal, fraction);
    if (!entry) return false;
    hit.collider = entry->collider;
    hit.rigidbody = entry->body ? entry->body->rb : nullptr;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal);
    hit.distance = fraction * length;
    return true;
}

ColliderEntry* PhysicsWorld::CastRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                                     bool hitTriggers, const BodyEntry* ignore, btVector3& point,
                                     btVector3& normal, float& fraction) const {
    RayCallback cb(from, to, layerMask, hitTriggers, ignore);
    world_->rayTest(from, to, cb);
    cb.Settle();
    if (!cb.entry) return nullptr;
    point = cb.m_hitPointWorld;
    normal = cb.m_hitNormalWorld.normalized();
    fraction = cb.m_closestHitFraction;
    return cb.entry;
}

}  // namespace dh::internal
