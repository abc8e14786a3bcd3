// The world's records of registered bodies and colliders, and what a Bullet object or shape leads
// back to. Internal: includes Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/internal/ColliderShape.h"
#include "platform/runtime/Math.h"

namespace dh {
class Collider;
class Rigidbody;
class VehicleController;
}  // namespace dh

namespace dh::internal {

class PhysicsWorld;
class VehicleRig;
struct BodyEntry;
struct ColliderEntry;

// Behind every Bullet collision object's user pointer.
struct ObjectInfo {
    BodyEntry* body = nullptr;          // the body this object is, or follows (a body's trigger)
    ColliderEntry* collider = nullptr;  // the one collider it stands for; null for a body's compound
    bool dynamic = false;
    bool trigger = false;
    std::uint32_t layers = 0;        // a bit per layer of its colliders
    std::uint32_t collidesWith = 0;  // the layers any of them collides with
};

struct ColliderEntry {
    Collider* collider = nullptr;
    PhysicsWorld* world = nullptr;
    std::uint64_t seq = 0;  // registration order: sorts pairs and work the same way every run
    bool pending = false;   // waiting to be (re)built at the next step

    // As built: the description read when it went in.
    std::unique_ptr<ColliderShape> shape;
    int layer = 0;
    bool trigger = false;
    float friction = 0;
    float bounciness = 0;

    // Where it went: into a body's compound (solid), as a body's follower (trigger), or alone.
    BodyEntry* body = nullptr;
    int childIndex = -1;
    btTransform inBody = btTransform::getIdentity();  // pose in the body object's frame
    std::unique_ptr<btRigidBody> object;              // a static collider or a body's trigger
    ObjectInfo info;

    bool built() const { return shape != nullptr && (object != nullptr || body != nullptr); }

    // The stay hooks (internal::kCollisionStayHook, kTriggerStayHook) that the components of the
    // collider's object and of its body's object have, as of those objects' components versions.
    std::uint8_t stayHooks = 0;
    const BodyEntry* stayHooksBody = nullptr;
    std::uint64_t stayHooksVersions[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    PhysicsWorld* world = nullptr;
    std::uint64_t seq = 0;
    bool pending = true;  // the Bullet body is yet to be made
    bool dirty = true;    // shape or mass to be rebuilt
    bool inWorld = false;
    bool fresh = false;  // just built: the pushes asked for before wait until it has its mass

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderEntry*> solids;    // in compound child order
    std::vector<ColliderEntry*> triggers;  // each its own follower object

    // The settings last given to Bullet.
    bool kinematic = false;
    float mass = -1, drag = -1, angularDrag = -1;
    bool gravity = true;
    btVector3 com{0, 0, 0};  // centre of mass in the object's frame

    // The object's pose as last written or read: a different one next step was set by hand.
    Vec3 position;
    Quat rotation;

    bool wasActive = true;  // awake after the last step: its pose is still to be written

    // Velocities before the step, for the speed of an impact.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};

    std::unique_ptr<VehicleRig> vehicle;
    bool resetVehicle = false;
    // The object's vehicle controller as last looked up, and the object's components version then.
    VehicleController* controller = nullptr;
    std::uint64_t controllerVersion = ~std::uint64_t{0};

    ~BodyEntry();
};

inline std::uint32_t LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

// The pose of a body's object: its Bullet body sits at the centre of mass.
inline btTransform ObjectPose(const BodyEntry& b) {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

// The collider a Bullet object stands for at a compound child index (a mesh's triangle index is
// ignored: the object stands for one collider).
inline ColliderEntry* ColliderAt(const btCollisionObject* o, int index) {
    auto* info = static_cast<ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (info->body && index >= 0 && static_cast<std::size_t>(index) < info->body->solids.size())
        return info->body->solids[static_cast<std::size_t>(index)];
    return nullptr;
}

}  // namespace dh::internal
