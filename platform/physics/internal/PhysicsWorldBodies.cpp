// Registering bodies and colliders and building their Bullet objects: a collider goes into the
// compound of the nearest body at or above its object (a trigger follows that body as an object
// of its own), or stands alone as a static collider. Work is built lazily, in registration order,
// before the next step or query.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/physics/internal/VehicleRig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace dh::internal {

// Turns Rigidbody and Collider components into Bullet objects in two stages. Registering,
// refreshing or removing one only edits entry lists and two pending queues. Materialize then
// builds the queued bodies, places the queued colliders and rebuilds the bodies whose parts or
// settings changed, in that order, because placing needs built owners and rebuilding needs the
// finished part lists. Entries live on the heap behind unique_ptr, so the raw pointers held by
// queues, part lists and Bullet user pointers stay good until an entry is erased. Whatever Bullet
// points at must leave its world or compound before it is freed.
BodyEntry::~BodyEntry() = default;

namespace {

// Inertia of the body's colliders with the mass shared out by volume, about the centre of mass, in
// the body's axes. Bullet takes a diagonal tensor: the products of inertia are left out, which suits
// vehicles and boxes, whose shapes are near enough symmetric.
btVector3 CompoundInertia(const BodyEntry& b, float mass) {
    // Shares go by volume: with a mass of 800, solids of volume 1 and 3 weigh 200 and 600.
    float total = 0;
    for (const ColliderEntry* s : b.solids) total += s->shape->volume;
    // With no solids there is no volume to divide by. A solid ball has 2/5 m r², which for r = 0.5
    // is 0.1 m.
    if (total <= 0) return btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball's
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const btTransform comInv(btQuaternion::getIdentity(), -b.com);
    for (const ColliderEntry* s : b.solids) {
        float m = mass * s->shape->volume / total;
        btVector3 local;
        s->shape->shape->calculateLocalInertia(m, local);
        // The shape's pose seen from the centre of mass: its own offset first, then its place in
        // the body, then the shift by the centre of mass.
        btTransform t = comInv * s->inBody * s->shape->offset;
        const btMatrix3x3& r = t.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        // Turns the shape's own diagonal tensor into the body's axes, so a tilted box counts with
        // its real spread.
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3 d = t.getOrigin();
        const float dd = d.dot(d);
        // The parallel axis term per unit of mass. A 10 kg part 2 m straight up has d = (0, 2, 0)
        // and dd = 4, so it adds 40 about x and z and nothing about y.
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
    // Numbers come from one shared counter and never tie here, so an unstable sort still gives one
    // fixed order.
    std::sort(v.begin(), v.end(), [](const T* a, const T* b) { return a->seq < b->seq; });
}

// Rigidbody fields can be written without telling the world, so they are compared with the copies
// taken at the last rebuild. The kinematic switch is not among them: KinematicChanged marks the
// body dirty itself.
bool SettingsChanged(const BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    return rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
           rb.useGravity != b.gravity || ToBt(rb.centerOfMass) != b.com;
}

}  // namespace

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
    // A queued pointer left behind would have Materialize build a freed entry.
    std::erase(pendingBodies_, entry);
    // Its colliders are still enabled (unless they are going too): they find their place again.
    std::vector<ColliderEntry*> parts = entry->solids;
    parts.insert(parts.end(), entry->triggers.begin(), entry->triggers.end());
    // The loop runs over a copy because DetachCollider erases from the body's own lists.
    for (ColliderEntry* c : parts) {
        DetachCollider(*c);
        MarkPending(*c);
    }
    // The rig was built on this Bullet body, so it goes while the body still exists.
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
    // Contacts are closed while the entry is still whole; their exits wait in waitingExits_ for
    // the next delivery.
    contacts_.Forget(*entry, waitingExits_);
    DetachCollider(*entry);
    std::erase(pendingColliders_, entry);
    std::erase_if(colliders_, [&](const std::unique_ptr<ColliderEntry>& c) { return c.get() == entry; });
}

// Only queues the collider. PlaceCollider later starts from scratch, so a new size, layer or
// trigger setting is all picked up there.
void PhysicsWorld::RefreshCollider(ColliderEntry* entry) {
    MarkPending(*entry);
}

void PhysicsWorld::MarkPending(ColliderEntry& c) {
    // The flag keeps a collider in the queue once, even when AddCollider and then BuildBody both
    // ask for it.
    if (c.pending) return;
    c.pending = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::KinematicChanged(BodyEntry& b) {
    if (b.vehicle) b.resetVehicle = true;
    if (!b.body) return;  // built as it is asked
    // Stopped (or released) where it is, at rest, now; Bullet hears of the change at the next step.
    btTransform t = b.body->getWorldTransform();
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose, so the two are made equal.
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    // The rebuild this causes is where ApplyMassAndFlags reads the new kinematic setting.
    b.dirty = true;
}

void PhysicsWorld::Teleport(BodyEntry& b, Vec3 position, Quat rotation) {
    Transform& tr = b.rb->transform();
    tr.SetPosition(position);
    tr.SetRotation(rotation);
    // Read back from the Transform instead of copied from the arguments, so the stored pose is
    // exactly what the object reports.
    b.position = tr.position();
    b.rotation = tr.rotation();
    if (b.vehicle) b.resetVehicle = true;
    if (!b.body) return;
    btTransform t = BodyPose(b, b.position, b.rotation);
    b.body->setWorldTransform(t);
    // Left at the old pose, it would make a kinematic jump look like motion: 50 m in a 0.02 s step
    // would read as 2500 m/s.
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    // A sleeping body moved into the air would otherwise hang there.
    if (!b.kinematic) b.body->activate(true);
    b.wasActive = true;
    // Refreshes the broadphase box now, so a ray cast before the next step finds the body in its
    // new place.
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    // Triggers are separate Bullet objects, not children of the compound, so each has to be
    // carried along by hand.
    for (ColliderEntry* f : b.triggers) {
        btTransform ft = ObjectPose(b) * f->inBody * f->shape->offset;
        f->object->setWorldTransform(ft);
        f->object->setInterpolationWorldTransform(ft);
        world_->updateSingleAabb(f->object.get());
    }
}


// ---- building -------------------------------------------------------------------------------------

void PhysicsWorld::Materialize() {
    // Bodies go first because OwnerOf accepts only entries whose Bullet body exists. BuildBody
    // also queues the colliders beneath it, and the block below places them in the same pass.
    if (!pendingBodies_.empty()) {
        auto bodies = std::move(pendingBodies_);
        // A moved-from vector has no promised contents; clearing makes it surely empty for new
        // requests.
        pendingBodies_.clear();
        SortBySeq(bodies);
        for (BodyEntry* b : bodies) BuildBody(*b);
    }
    if (!pendingColliders_.empty()) {
        auto colliders = std::move(pendingColliders_);
        pendingColliders_.clear();
        SortBySeq(colliders);
        for (ColliderEntry* c : colliders) {
            // Cleared before placing, so that a later MarkPending can queue the collider again.
            c->pending = false;
            PlaceCollider(*c);
        }
    }
    // Done last, so a body that gained ten colliders is rebuilt once, not ten times.
    for (auto& b : bodies_)
        if (b->body && (b->dirty || SettingsChanged(*b))) RebuildBody(*b);
}

void PhysicsWorld::BuildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    b.pending = false;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass 1, unit inertia and an empty compound are placeholders until RebuildBody, which the
    // dirty flag brings on.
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
    // Velocities set before the body existed are taken over here; a kinematic body starts at rest.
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
    // The walk starts at the collider's own object, so the nearest built body of this world wins.
    // A body still waiting to be built is passed over, and its BuildBody queues the collider
    // again.
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (BodyEntry* e = rb->entry_.value; e && e->world == this && e->body) return e;
    return nullptr;
}

void PhysicsWorld::PlaceCollider(ColliderEntry& c) {
    // Makes placing repeatable: the old object, compound child and shape go before new ones are
    // made.
    DetachCollider(c);
    Collider& col = *c.collider;
    Transform& tr = col.transform();
    c.shape = col.BuildShape(tr.lossyScale());
    // Without a shape the collider stays out of the world, as it is already detached.
    if (!c.shape) return;
    c.layer = col.layer;
    // The layer indexes collides_ and is used as a bit shift, so it must be in range before either
    // use.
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
        // Leaves the entry as a detached one looks, with no shape, body or object.
        c.shape.reset();
        return;
    }
    // Wiped because a collider that was a body's trigger last time would still name that body.
    c.info = {};
    c.info.collider = &c;
    c.info.trigger = c.trigger;
    c.info.layers = LayerBit(c.layer);
    c.info.collidesWith = collides_[static_cast<std::size_t>(c.layer)];
    if (owner) {
        c.body = owner;
        const btTransform ownerPose =
            MakeTransform(owner->rb->transform().position(), owner->rb->transform().rotation());
        // Places the collider relative to its owner: with both unrotated, an owner at (10, 0, 0)
        // and a collider at (10, 2, 0) give an offset of (0, 2, 0).
        c.inBody = ownerPose.inverse() * pose;
        if (!c.trigger) {
            owner->solids.push_back(&c);
            // A solid gets no Bullet object of its own; RebuildBody adds it to the compound.
            owner->dirty = true;
            return;
        }
        // A body's trigger is an object of its own that follows the body: a compound's children
        // cannot differ in whether they block.
        c.info.body = owner;
        c.object = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.shape->shape.get(), btVector3(0, 0, 0)));
        // Zero mass makes Bullet mark the object static, but this one moves, so static is swapped
        // for kinematic.
        c.object->setCollisionFlags((c.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when both objects sleep, so the trigger is kept awake to go on
        // noticing sleeping bodies.
        c.object->setActivationState(DISABLE_DEACTIVATION);
        c.object->setUserPointer(&c.info);
        btTransform ft = ObjectPose(*owner) * c.inBody * c.shape->offset;
        c.object->setWorldTransform(ft);
        c.object->setInterpolationWorldTransform(ft);
        // Added only once flags and pose are set, since Bullet picks the collision group and
        // bounding box at this moment.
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
        // Nothing erased from the triggers means it was a solid. Only solids shape the compound
        // and the mass, so losing a trigger needs no rebuild.
        if (std::erase(b->triggers, &c) == 0) {
            std::erase(b->solids, &c);
            // Out of the compound at once: it must not point at the shape freed below.
            if (b->compound && c.shape) b->compound->removeChildShape(c.shape->shape.get());
            b->dirty = true;
        }
        c.body = nullptr;
        c.childIndex = -1;
    }
    // Freed last, after the object and the compound have let go of it.
    c.shape.reset();
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    // Bullet sorts bodies into static and moving when they are added, so a change of flags needs
    // the body taken out and put back.
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    Rigidbody& rb = *b.rb;
    b.com = ToBt(rb.centerOfMass);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    // Bullet puts a body's origin at its centre of mass, so children shift the opposite way: with
    // the centre at (0, -0.5, 0), a box at the object's origin sits at +0.5.
    const btTransform comInv(btQuaternion::getIdentity(), -b.com);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry* s = b.solids[i];
        s->childIndex = static_cast<int>(i);
        compound->addChildShape(comInv * s->inBody * s->shape->offset, s->shape->shape.get());
    }
    // The body is switched to the new compound before the next line frees the old one.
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
    // Runs once per built body, when mass and world are in place, so stored pushes act on the real
    // mass.
    if (b.fresh) {
        b.fresh = false;
        rb.ReplayPending();
    }
}

void PhysicsWorld::ApplyMassAndFlags(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.kinematic_;
    // The copies hold the values as asked, not as corrected below. A mass of 0 is stored as 0, so
    // SettingsChanged does not call for a rebuild at each Materialize.
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.gravity = rb.useGravity;

    // The union over all solids is a coarse filter; a ray still checks the layer of the child it
    // hits.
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
        // Follows setMassProps, which raises the static flag for zero mass; these flags were
        // computed without it.
        body.setCollisionFlags(flags);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because Bullet's plain setter will not move a body out of the never-sleep state,
        // and a body may switch both ways.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = rb.mass;
        // Written as a negation so that NaN is caught along with zero and negative masses.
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
    // Brings the world-space inertia up to date with the new mass and pose before any replayed
    // torque uses it.
    body.updateInertiaTensor();
    // A drag of 3 acts as 1, Bullet's full damping.
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    // Clearing the flag is enough: addRigidBody gives the world's gravity to a dynamic body
    // without it. Setting the flag does not remove gravity given earlier, so that is zeroed by
    // hand.
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // The body as a whole has one friction value, taken from the first solid in its list, or 0.6
    // when it has none.
    body.setFriction(b.solids.empty() ? 0.6f : b.solids.front()->friction);
}

}  // namespace dh::internal
