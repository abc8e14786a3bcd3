// One runtime's physics: the Bullet world, the registered bodies and colliders, the fixed-step
// system that moves them, and the delivery of collision and trigger events. Internal: includes
// Bullet; game code reaches it through Physics.h and the components. Its parts are defined one
// concept to a file: PhysicsWorld.cpp (lifetime, the step, settings), PhysicsWorldBodies.cpp,
// PhysicsWorldQueries.cpp, PhysicsWorldContacts.cpp and PhysicsWorldVehicles.cpp.
//
// A step: build what was enabled since the last one → read kinematic poses and poses set by hand →
// drive the vehicles → Bullet's step → write dynamic poses → deliver the events of the step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/Entries.h"

namespace dh {
class Runtime;
class GameObject;
}  // namespace dh

namespace dh::internal {

class PhysicsWorld {
  public:
    // The world of the current runtime, made (and added to its fixed steps) on first use. Null when
    // no runtime is running.
    static std::shared_ptr<PhysicsWorld> Current();

    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- from the components ----
    BodyEntry* AddBody(Rigidbody& rb);
    void RemoveBody(BodyEntry* entry);
    ColliderEntry* AddCollider(Collider& c);
    void RemoveCollider(ColliderEntry* entry);
    void RefreshCollider(ColliderEntry* entry);
    // Delivers (or drops) the waiting exit events that name `c`, before it is freed.
    void FlushExitsOf(const Collider& c, bool deliver);
    void KinematicChanged(BodyEntry& entry);
    // Puts the body's object and Bullet body at the pose, at rest.
    void Teleport(BodyEntry& entry, Vec3 position, Quat rotation);

    // ---- queries and settings ----
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                 bool hitTriggers, const BodyEntry* ignore = nullptr);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // Asked by Bullet for every pair of child shapes: kept where the compiler can inline it.
    bool LayersCollide(int a, int b) const {
        return (collides_[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
    }
    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    std::vector<BodyEntry*> RidersOf(const BodyEntry& body) const { return contacts_.RidersOf(body); }
    const PhysicsStats& stats() const { return stats_; }
    // Time spent in Bullet's code outside its world step (a vehicle's own update).
    void CountBulletTime(double seconds) { stats_.bulletSeconds += seconds; }

    // One fixed step of `dt` seconds.
    void Step(float dt);
    // Builds what waits to be built (also before a query, so it sees objects made this frame).
    void Materialize();

    // A ray among our colliders without building what waits (Bullet's world must be as it is: the
    // vehicles cast theirs during the step). Returns the collider hit, or null.
    ColliderEntry* CastRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                           bool hitTriggers, const BodyEntry* ignore, btVector3& point, btVector3& normal,
                           float& fraction) const;

    static BodyEntry* EntryOf(const Rigidbody& rb);
    static ColliderEntry* EntryOf(const Collider& c);

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    Runtime& runtime() { return rt_; }
    // The world pose of the body's centre of mass for its object's pose.
    static btTransform BodyPose(const BodyEntry& b, Vec3 position, Quat rotation) {
        return MakeTransform(position, rotation) * btTransform(btQuaternion::getIdentity(), b.com);
    }

  private:
    // Bodies and colliders (PhysicsWorldBodies.cpp).
    void BuildBody(BodyEntry& b);
    void PlaceCollider(ColliderEntry& c);
    void DetachCollider(ColliderEntry& c);
    void RebuildBody(BodyEntry& b);
    void ApplyMassAndFlags(BodyEntry& b);
    void RefreshFilters();
    BodyEntry* OwnerOf(const Collider& c) const;
    void MarkPending(ColliderEntry& c);
    // The step (PhysicsWorld.cpp).
    void PreStep(float dt);
    void PostStep(float dt);
    // Vehicles (PhysicsWorldVehicles.cpp): each body's rig made, driven, then settled after the step.
    void DriveVehicles(float dt);
    void SettleVehicles();
    // Events (PhysicsWorldContacts.cpp).
    void DeliverStepEvents();
    void Deliver(std::vector<ContactEvent>& events);
    void DeliverOne(const ContactEvent& e);

    Runtime& rt_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<BodyEntry>> bodies_;         // in registration order
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in registration order
    std::vector<BodyEntry*> pendingBodies_;
    std::vector<ColliderEntry*> pendingColliders_;
    std::uint64_t nextSeq_ = 1;
    std::array<std::uint32_t, Physics::kLayerCount> collides_;  // bit j of [i]: layers i and j collide

    ContactTracker contacts_;
    std::vector<ContactEvent> events_;        // this step's, reused
    std::vector<ContactEvent> waitingExits_;  // from colliders that left between steps
    PhysicsStats stats_;
};

}  // namespace dh::internal
