// The Physics facade: the current runtime's world, made on first use.
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/runtime/Log.h"

namespace dh {

using internal::PhysicsWorld;

// Forwards each call to the current world and falls back to a plain answer when there is none: no
// hit, nothing ignored, default gravity, zero stats. Calls that change a setting then do nothing.
// The functions that take a body go through its entry instead, which leads to the world that holds
// it.
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

namespace Physics {

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
             TriggerQuery triggers) {
    auto world = PhysicsWorld::Current();
    if (!world) return false;
    return world->Raycast(origin, direction, maxDistance, hit, layerMask, triggers == TriggerQuery::Hit);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (auto world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer out of range counts as not ignored, and is stopped here before it reaches the
    // world's matrix.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    auto world = PhysicsWorld::Current();
    return world && !world->LayersCollide(layerA, layerB);
}

Vec3 gravity() {
    auto world = PhysicsWorld::Current();
    return world ? world->gravity() : Vec3{0, -9.81f, 0};
}

void SetGravity(Vec3 g) {
    if (auto world = PhysicsWorld::Current()) world->SetGravity(g);
}

std::vector<Rigidbody*> RidersOf(const Rigidbody& body) {
    std::vector<Rigidbody*> out;
    internal::BodyEntry* e = PhysicsWorld::EntryOf(body);
    if (!e) return out;
    for (internal::BodyEntry* r : e->world->RidersOf(*e)) out.push_back(r->rb);
    return out;
}

void PlaceWithRiders(Rigidbody& body, Vec3 position, Quat rotation) {
    internal::BodyEntry* e = PhysicsWorld::EntryOf(body);
    if (!e) {
        // A body without an entry has no known riders, so it is placed alone.
        body.SetPose(position, rotation);
        return;
    }
    PhysicsWorld& world = *e->world;
    const Transform& tr = body.transform();
    // Every rider keeps its pose relative to the body.
    const btTransform move = internal::MakeTransform(position, rotation) *
                             internal::MakeTransform(tr.position(), tr.rotation()).inverse();
    // `move` is the step from the old pose to the new one and is worked out before anything is
    // teleported, as the body's transform is its starting point. Moving the body from (0, 0, 0) to
    // (10, 0, 0) unturned takes a rider at (0, 1, 0) to (10, 1, 0). A turn swings riders around
    // the body's origin and turns them with it.
    for (internal::BodyEntry* r : world.RidersOf(*e)) {
        const Transform& rt = r->rb->transform();
        btTransform to = move * internal::MakeTransform(rt.position(), rt.rotation());
        world.Teleport(*r, internal::FromBt(to.getOrigin()), internal::FromBt(to.getRotation()));
    }
    world.Teleport(*e, position, rotation);
}

PhysicsStats Stats() {
    auto world = PhysicsWorld::Current();
    return world ? world->stats() : PhysicsStats{};
}

}  // namespace Physics
}  // namespace dh
