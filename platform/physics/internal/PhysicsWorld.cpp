// One runtime's physics world: registration, the lazy building of Bullet objects, the fixed step,
// queries and event delivery.
#include "platform/physics/internal/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/VehicleRig.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {

BodyEntry::~BodyEntry() = default;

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

// ---- Bullet's process-wide hooks ----------------------------------------------------------------
// They read only what the shapes and objects point at, so every world can share them.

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
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, x->shape->edgeFlags);
        CentreUnderBall(cp, w1, w0, false);
    } else if (IsSurface(w1) && y && y->shape->edges) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, y->shape->edgeFlags);
        CentreUnderBall(cp, w0, w1, true);
    }
    return true;
}

void InstallHooks() {
    gContactAddedCallback = ContactAdded;
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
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

btTransform ObjectPose(const BodyEntry& b) {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

std::uint32_t LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

// Inertia of the body's colliders with the mass shared out by volume, about the centre of mass, in
// the body's axes. Bullet takes a diagonal tensor: the products of inertia are left out, which suits
// vehicles and boxes, whose shapes are near enough symmetric.
btVector3 CompoundInertia(const BodyEntry& b, float mass) {
    float total = 0;
    for (const ColliderEntry* s : b.solids) total += s->shape->volume;
    if (total <= 0) return btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball's
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const btTransform comInv(btQuaternion::getIdentity(), -b.com);
    for (const ColliderEntry* s : b.solids) {
        float m = mass * s->shape->volume / total;
        btVector3 local;
        s->shape->shape->calculateLocalInertia(m, local);
        btTransform t = comInv * s->inBody * s->shape->offset;
        const btMatrix3x3& r = t.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3 d = t.getOrigin();
        const float dd = d.dot(d);
        btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                          -d.y() * d.x(), dd - d.y() * d.y(), -d.y() * d.z(),  //
                          -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) sum[i][j] += rotated[i][j] + m * shift[i][j];
    }
    return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

template <typename T>
void SortBySeq(std::vector<T*>& v) {
    std::sort(v.begin(), v.end(), [](const T* a, const T* b) { return a->seq < b->seq; });
}

bool SettingsChanged(const BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    return rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
           rb.useGravity != b.gravity || ToBt(rb.centerOfMass) != b.com;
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
      filter_(std::make_unique<PairFilter>()) {
    InstallHooks();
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

BodyEntry* PhysicsWorld::EntryOf(const Rigidbody& rb) {
    return rb.entry_.value;
}
ColliderEntry* PhysicsWorld::EntryOf(const Collider& c) {
    return c.entry_.value;
}

// ---- registration -------------------------------------------------------------------------------

BodyEntry* PhysicsWorld::AddBody(Rigidbody& rb) {
    auto e = std::make_unique<BodyEntry>();
    e->rb = &rb;
    e->world = this;
    e->seq = nextSeq_++;
    e->info.body = e.get();
    pendingBodies_.push_back(e.get());
    bodies_.push_back(std::move(e));
    return bodies_.back().get();
}

void PhysicsWorld::RemoveBody(BodyEntry* entry) {
    std::erase(pendingBodies_, entry);
    // Its colliders are still enabled (unless they are going too): they find their place again.
    std::vector<ColliderEntry*> parts = entry->solids;
    parts.insert(parts.end(), entry->triggers.begin(), entry->triggers.end());
    for (ColliderEntry* c : parts) {
        DetachCollider(*c);
        MarkPending(*c);
    }
    entry->vehicle.reset();
    if (entry->inWorld) world_->removeRigidBody(entry->body.get());
    std::erase_if(bodies_, [&](const std::unique_ptr<BodyEntry>& b) { return b.get() == entry; });
}

ColliderEntry* PhysicsWorld::AddCollider(Collider& c) {
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->world = this;
    e->seq = nextSeq_++;
    MarkPending(*e);
    colliders_.push_back(std::move(e));
    return colliders_.back().get();
}

void PhysicsWorld::RemoveCollider(ColliderEntry* entry) {
    contacts_.Forget(*entry, waitingExits_);
    DetachCollider(*entry);
    std::erase(pendingColliders_, entry);
    std::erase_if(colliders_, [&](const std::unique_ptr<ColliderEntry>& c) { return c.get() == entry; });
}

void PhysicsWorld::RefreshCollider(ColliderEntry* entry) {
    MarkPending(*entry);
}

void PhysicsWorld::MarkPending(ColliderEntry& c) {
    if (c.pending) return;
    c.pending = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::FlushExitsOf(const Collider& c, bool deliver) {
    std::vector<ContactEvent> mine;
    std::erase_if(waitingExits_, [&](const ContactEvent& e) {
        if (e.a != &c && e.b != &c) return false;
        mine.push_back(e);
        return true;
    });
    if (deliver) Deliver(mine);
}

void PhysicsWorld::KinematicChanged(BodyEntry& b) {
    if (b.vehicle) b.resetVehicle = true;
    if (!b.body) return;  // built as it is asked
    // Stopped (or released) where it is, at rest, now; Bullet hears of the change at the next step.
    btTransform t = b.body->getWorldTransform();
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.dirty = true;
}

void PhysicsWorld::Teleport(BodyEntry& b, Vec3 position, Quat rotation) {
    Transform& tr = b.rb->transform();
    tr.SetPosition(position);
    tr.SetRotation(rotation);
    b.position = tr.position();
    b.rotation = tr.rotation();
    if (b.vehicle) b.resetVehicle = true;
    if (!b.body) return;
    btTransform t = BodyPose(b, b.position, b.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    if (!b.kinematic) b.body->activate(true);
    b.wasActive = true;
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    for (ColliderEntry* f : b.triggers) {
        btTransform ft = ObjectPose(b) * f->inBody * f->shape->offset;
        f->object->setWorldTransform(ft);
        f->object->setInterpolationWorldTransform(ft);
        world_->updateSingleAabb(f->object.get());
    }
}

btTransform PhysicsWorld::BodyPose(const BodyEntry& b, Vec3 position, Quat rotation) {
    return MakeTransform(position, rotation) * btTransform(btQuaternion::getIdentity(), b.com);
}

// ---- building -------------------------------------------------------------------------------------

void PhysicsWorld::Materialize() {
    if (!pendingBodies_.empty()) {
        auto bodies = std::move(pendingBodies_);
        pendingBodies_.clear();
        SortBySeq(bodies);
        for (BodyEntry* b : bodies) BuildBody(*b);
    }
    if (!pendingColliders_.empty()) {
        auto colliders = std::move(pendingColliders_);
        pendingColliders_.clear();
        SortBySeq(colliders);
        for (ColliderEntry* c : colliders) {
            c->pending = false;
            PlaceCollider(*c);
        }
    }
    for (auto& b : bodies_)
        if (b->body && (b->dirty || SettingsChanged(*b))) RebuildBody(*b);
}

void PhysicsWorld::BuildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    b.pending = false;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.info);
    b.com = ToBt(rb.centerOfMass);
    Transform& tr = rb.transform();
    b.position = tr.position();
    b.rotation = tr.rotation();
    btTransform t = BodyPose(b, b.position, b.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (!rb.kinematic_) {
        b.body->setLinearVelocity(ToBt(rb.pending_->velocity));
        b.body->setAngularVelocity(ToBt(rb.pending_->angularVelocity));
    }
    b.fresh = true;  // its pushes wait for its mass
    b.dirty = true;
    // The colliders of its object and below it become its parts (unless a deeper body claims them).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->entry_.value && c->entry_.value->world == this) MarkPending(*c->entry_.value);
}

BodyEntry* PhysicsWorld::OwnerOf(const Collider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (BodyEntry* e = rb->entry_.value; e && e->world == this && e->body) return e;
    return nullptr;
}

void PhysicsWorld::PlaceCollider(ColliderEntry& c) {
    DetachCollider(c);
    Collider& col = *c.collider;
    Transform& tr = col.transform();
    c.shape = col.BuildShape(tr.lossyScale());
    if (!c.shape) return;
    c.layer = col.layer;
    if (c.layer < 0 || c.layer >= Physics::kLayerCount) {
        LogError(col.TypeName(), " on '", col.gameObject().name, "' has layer ", col.layer, "; using 0");
        c.layer = 0;
    }
    c.trigger = col.isTrigger;
    c.friction = col.friction;
    c.bounciness = col.bounciness;
    c.shape->shape->setUserPointer(&c);
    const btTransform pose = MakeTransform(tr.position(), tr.rotation());

    BodyEntry* owner = OwnerOf(col);
    if (owner && c.shape->staticOnly) {
        LogError(col.TypeName(), " on '", col.gameObject().name, "' is under the Rigidbody on '",
                 owner->rb->gameObject().name, "': it can only be static, so it is left out");
        c.shape.reset();
        return;
    }
    c.info = {};
    c.info.collider = &c;
    c.info.trigger = c.trigger;
    c.info.layers = LayerBit(c.layer);
    c.info.collidesWith = collides_[static_cast<std::size_t>(c.layer)];
    if (owner) {
        c.body = owner;
        const btTransform ownerPose =
            MakeTransform(owner->rb->transform().position(), owner->rb->transform().rotation());
        c.inBody = ownerPose.inverse() * pose;
        if (!c.trigger) {
            owner->solids.push_back(&c);
            owner->dirty = true;
            return;
        }
        // A body's trigger is an object of its own that follows the body: a compound's children
        // cannot differ in whether they block.
        c.info.body = owner;
        c.object = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.shape->shape.get(), btVector3(0, 0, 0)));
        c.object->setCollisionFlags((c.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setActivationState(DISABLE_DEACTIVATION);
        c.object->setUserPointer(&c.info);
        btTransform ft = ObjectPose(*owner) * c.inBody * c.shape->offset;
        c.object->setWorldTransform(ft);
        c.object->setInterpolationWorldTransform(ft);
        world_->addRigidBody(c.object.get());
        owner->triggers.push_back(&c);
        return;
    }
    c.object = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.shape->shape.get(), btVector3(0, 0, 0)));
    int flags = c.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserPointer(&c.info);
    c.object->setFriction(c.friction);
    c.object->setRestitution(c.bounciness);
    btTransform t = pose * c.shape->offset;
    c.object->setWorldTransform(t);
    c.object->setInterpolationWorldTransform(t);
    world_->addRigidBody(c.object.get());
}

void PhysicsWorld::DetachCollider(ColliderEntry& c) {
    if (c.object) {
        world_->removeRigidBody(c.object.get());
        c.object.reset();
    }
    if (BodyEntry* b = c.body) {
        if (std::erase(b->triggers, &c) == 0) {
            std::erase(b->solids, &c);
            // Out of the compound at once: it must not point at the shape freed below.
            if (b->compound && c.shape) b->compound->removeChildShape(c.shape->shape.get());
            b->dirty = true;
        }
        c.body = nullptr;
        c.childIndex = -1;
    }
    c.shape.reset();
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    Rigidbody& rb = *b.rb;
    b.com = ToBt(rb.centerOfMass);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    const btTransform comInv(btQuaternion::getIdentity(), -b.com);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry* s = b.solids[i];
        s->childIndex = static_cast<int>(i);
        compound->addChildShape(comInv * s->inBody * s->shape->offset, s->shape->shape.get());
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    // Same object pose, with the centre of mass where it is now.
    Transform& tr = rb.transform();
    b.position = tr.position();
    b.rotation = tr.rotation();
    btTransform t = BodyPose(b, b.position, b.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    ApplyMassAndFlags(b);
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
    b.dirty = false;
    b.wasActive = true;
    if (b.fresh) {
        b.fresh = false;
        rb.ReplayPending();
    }
}

void PhysicsWorld::ApplyMassAndFlags(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.kinematic_;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.gravity = rb.useGravity;

    b.info.layers = 0;
    b.info.collidesWith = 0;
    for (const ColliderEntry* s : b.solids) {
        b.info.layers |= LayerBit(s->layer);
        b.info.collidesWith |= collides_[static_cast<std::size_t>(s->layer)];
    }
    b.info.dynamic = !b.kinematic;

    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        // Bullet marks a massless body static; a kinematic one must stay in its moving list.
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = rb.mass;
        if (!(mass > 0)) {
            LogError("Rigidbody on '", rb.gameObject().name, "' has mass ", rb.mass, "; using 1");
            mass = 1;
        }
        body.setCollisionFlags(flags);
        body.setMassProps(mass, CompoundInertia(b, mass));
        // A vehicle's body never sleeps: its wheels must keep feeling the ground.
        body.forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setFriction(b.solids.empty() ? 0.6f : b.solids.front()->friction);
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

// ---- the step -------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Materialize();
    PreStep(dt);
    const auto bulletStart = Clock::now();
    world_->stepSimulation(dt, 0, dt);
    const auto bulletEnd = Clock::now();
    PostStep(dt);

    // Exits of colliders that left since the last step come first, then this step's changes.
    std::vector<ContactEvent> batch = std::move(events_);
    batch.clear();
    batch.swap(waitingExits_);
    contacts_.Update(*dispatcher_, batch);
    Deliver(batch);
    batch.clear();
    events_ = std::move(batch);  // its storage serves the next step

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
        const Vec3 p = tr.position();
        const Quat q = tr.rotation();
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
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        if (!b.body || !b.inWorld) continue;
        // Looked up again only when the object's components change: most bodies have none.
        GameObject& owner = b.rb->gameObject();
        if (b.controllerVersion != owner.componentsVersion()) {
            b.controller = owner.GetComponent<VehicleController>();
            b.controllerVersion = owner.componentsVersion();
        }
        VehicleController* vc = b.controller;
        if (!vc) {
            if (b.vehicle) {
                b.vehicle.reset();
                if (!b.kinematic) b.body->forceActivationState(ACTIVE_TAG);
            }
            continue;
        }
        if (!b.vehicle || !b.vehicle->Fits(*vc)) {
            b.vehicle.reset();
            b.vehicle = std::make_unique<VehicleRig>(*this, b, *vc);
            if (!b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
            b.resetVehicle = false;
        }
        if (b.resetVehicle) {
            b.vehicle->Reset();
            b.resetVehicle = false;
        }
        b.vehicle->PreStep(dt);
    }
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
            tr.SetPosition(FromBt(t.getOrigin()));
            tr.SetRotation(FromBt(t.getRotation()));
            // As the transform reads back: a parent's transform may round it.
            b.position = tr.position();
            b.rotation = tr.rotation();
        }
        b.wasActive = active;
    }
    for (auto& bp : bodies_)
        if (bp->vehicle && bp->inWorld) bp->vehicle->PostStep();
}

// ---- events -----------------------------------------------------------------------------------

void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) DeliverOne(e);
}

void PhysicsWorld::DeliverOne(const ContactEvent& e) {
    World& objects = rt_.world();
    auto side = [&](const std::uint64_t(&hear)[2], Collider& other, Vec3 normal, Vec3 velocitySelf,
                    Vec3 velocityOther) {
        for (std::uint64_t id : hear) {
            if (!id) continue;
            // Looked up again: an earlier handler may have destroyed it.
            GameObject* o = objects.FindById(id);
            if (!o) continue;
            // A snapshot: a handler may add components.
            std::array<Component*, 16> fixed{};
            std::vector<Component*> spill;
            const auto& comps = o->components();
            const std::size_t n = comps.size();
            Component** list = fixed.data();
            if (n > fixed.size()) {
                spill.reserve(n);
                for (const auto& c : comps) spill.push_back(c.get());
                list = spill.data();
            } else {
                for (std::size_t i = 0; i < n; ++i) fixed[i] = comps[i].get();
            }
            Collision collision{&other.gameObject(), &other, e.point, normal, velocityOther - velocitySelf};
            for (std::size_t i = 0; i < n; ++i) {
                Component& c = *list[i];
                if (RuntimeAccess::IsDestroyed(c) || !c.isActiveAndEnabled()) continue;
                switch (e.phase) {
                    case ContactEvent::Phase::Enter:
                        if (e.trigger) {
                            CallHook(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
                        } else {
                            CallHook(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
                        }
                        break;
                    case ContactEvent::Phase::Stay:
                        if (e.trigger) {
                            CallHook(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
                        } else {
                            CallHook(c, "OnCollisionStay", [&] { c.OnCollisionStay(collision); });
                        }
                        break;
                    case ContactEvent::Phase::Exit:
                        if (e.trigger) {
                            CallHook(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
                        } else {
                            CallHook(c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); });
                        }
                        break;
                }
            }
        }
    };
    side(e.hearA, *e.b, e.normalOnA, e.velocityA, e.velocityB);
    side(e.hearB, *e.a, -e.normalOnA, e.velocityB, e.velocityA);
}

// ---- queries and settings ----------------------------------------------------------------------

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

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (collides_[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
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
