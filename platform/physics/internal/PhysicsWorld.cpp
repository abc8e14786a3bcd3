// One runtime's physics world: its making and ending, the fixed step, the layer collision matrix
// and gravity. The step's parts live beside it: bodies and colliders in PhysicsWorldBodies.cpp, the
// vehicle glue in PhysicsWorldVehicles.cpp, event delivery in PhysicsWorldContacts.cpp, ray casts in
// PhysicsWorldQueries.cpp and Bullet's hooks in BulletHooks.cpp.
#include "platform/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <chrono>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/BulletHooks.h"
#include "platform/physics/internal/VehicleRig.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::internal {
namespace {

// ---- which world belongs to which runtime -------------------------------------------------------

// The runtime's fixed-system list holds the strong reference, so the world ends with the runtime;
// this list only finds it again. A runtime made later at the same address finds an expired entry.
struct Registration {
    Runtime* runtime;
    std::weak_ptr<PhysicsWorld> world;
};
std::vector<Registration>& Registrations() {
    static std::vector<Registration> list;
    return list;
}

}  // namespace

// ---- lifetime -------------------------------------------------------------------------------------

std::shared_ptr<PhysicsWorld> PhysicsWorld::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    auto& list = Registrations();
    std::erase_if(list, [](const Registration& r) { return r.world.expired(); });
    for (auto& r : list)
        if (r.runtime == rt) return r.world.lock();
    auto world = std::make_shared<PhysicsWorld>(*rt);
    rt->AddFixedSystem([world](float dt) { world->Step(dt); });
    list.push_back({rt, world});
    return world;
}

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : rt_(rt),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(MakePairFilter()) {
    InstallBulletHooks();
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders never move by themselves: their boxes are worked out when they are placed.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    collides_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    // Components let go of their entries before the world can end; anything left is taken out of
    // Bullet before Bullet's world goes.
    for (auto& c : colliders_) {
        if (c->object) world_->removeRigidBody(c->object.get());
        c->collider->entry_.value = nullptr;
    }
    for (auto& b : bodies_) {
        b->vehicle.reset();
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->entry_.value = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

void PhysicsWorld::RefreshFilters() {
    for (auto& c : colliders_) {
        if (!c->shape) continue;
        c->info.collidesWith = collides_[static_cast<std::size_t>(c->layer)];
    }
    for (auto& b : bodies_) {
        b->info.collidesWith = 0;
        for (const ColliderEntry* s : b->solids)
            b->info.collidesWith |= collides_[static_cast<std::size_t>(s->layer)];
    }
    // Pairs are filtered when they are found: every object is offered to the broadphase again.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world_->refreshBroadphaseProxy(objects[i]);
}

// ---- the step and the settings -------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Materialize();
    PreStep(dt);
    const auto bulletStart = Clock::now();
    world_->stepSimulation(dt, 0, dt);
    const auto bulletEnd = Clock::now();
    PostStep(dt);
    DeliverStepEvents();

    const auto end = Clock::now();
    ++stats_.steps;
    stats_.stepSeconds += std::chrono::duration<double>(end - start).count();
    stats_.bulletSeconds += std::chrono::duration<double>(bulletEnd - bulletStart).count();
}

void PhysicsWorld::PreStep(float dt) {
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        if (!b.body || !b.inWorld) continue;
        Transform& tr = b.rb->transform();
        Vec3 p;
        Quat q;
        tr.GetPositionAndRotation(p, q);
        if (!(p == b.position) || !(q == b.rotation)) {
            // Moved by hand. A kinematic body keeps its pose of before the step as its interpolation
            // pose: Bullet works out its velocity from the move, and it pushes what it meets.
            btTransform t = BodyPose(b, p, q);
            b.body->setWorldTransform(t);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(t);
                b.body->activate(true);
            }
            b.position = p;
            b.rotation = q;
        }
        b.linearBefore = b.body->getLinearVelocity();
        b.angularBefore = b.body->getAngularVelocity();
        for (ColliderEntry* f : b.triggers) {
            btTransform ft = ObjectPose(b) * f->inBody * f->shape->offset;
            f->object->setWorldTransform(ft);
            f->object->setInterpolationWorldTransform(ft);
        }
    }
    // Vehicles, once every body is where it should be.
    DriveVehicles(dt);
}

void PhysicsWorld::PostStep(float) {
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        if (!b.body || !b.inWorld || b.kinematic) continue;
        const bool active = b.body->isActive();
        // A body that fell asleep in this step still moved in it.
        if (active || b.wasActive) {
            btTransform t = ObjectPose(b);
            Transform& tr = b.rb->transform();
            tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
            // As the transform reads back: a parent's transform may round it (a top-level object
            // reads back just what was set).
            if (tr.parent()) {
                tr.GetPositionAndRotation(b.position, b.rotation);
            } else {
                b.position = tr.localPosition;
                b.rotation = tr.localRotation;
            }
        }
        b.wasActive = active;
    }
    SettleVehicles();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
        LogError("IgnoreLayerCollision: layers are 0 to ", Physics::kLayerCount - 1, ", not ", a, " and ", b);
        return;
    }
    auto ua = static_cast<std::size_t>(a);
    auto ub = static_cast<std::size_t>(b);
    if (ignore) {
        collides_[ua] &= ~LayerBit(b);
        collides_[ub] &= ~LayerBit(a);
    } else {
        collides_[ua] |= LayerBit(b);
        collides_[ub] |= LayerBit(a);
    }
    RefreshFilters();
}

Vec3 PhysicsWorld::gravity() const {
    return FromBt(world_->getGravity());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_) {
        if (!b->body || b->kinematic || !b->gravity) continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

}  // namespace dh::internal
