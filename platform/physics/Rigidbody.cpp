// Rigidbody: registration with the world, and motion read from or given to its Bullet body.
#include "platform/physics/Rigidbody.h"

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace dh {

using internal::FromBt;
using internal::ToBt;

namespace {
// Gives a component's velocities, forces and poses to its Bullet body, or keeps them until there
// is one. OnEnable registers with the world and gets an entry, whose Bullet body may still be
// missing; Built returns null for both cases. Until the body exists, velocities wait in
// `pending_`, and pushes wait there until it is also in the world. ReplayPending then sends the
// pushes through the ordinary Add methods. A kinematic body ignores velocities and pushes.
btRigidBody* Built(const internal::BodyEntry* e) {
    return e ? e->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Normally gone at OnDisable; a component freed while still in the world leaves it here.
    if (entry_.value && world_.value) world_.value->RemoveBody(entry_.value);
}

void Rigidbody::OnEnable() {
    world_.value = internal::PhysicsWorld::Current();
    // An entry is only set together with its world, which is why the other methods test the entry
    // alone before using the world.
    if (world_.value) entry_.value = world_.value->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (entry_.value) world_.value->RemoveBody(entry_.value);
    entry_.value = nullptr;
    // The world is let go last, since removing the entry needs it. With both cleared, the
    // destructor has nothing left to remove.
    world_.value.reset();
}

// A real change also drops waiting velocities and pushes, so none given before the switch shows up
// after it. The flag is set before the world is told, so the world finds the new value.
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    *pending_ = {};
    if (entry_.value) world_.value->KinematicChanged(*entry_.value);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Built(entry_.value)) return FromBt(b->getLinearVelocity());
    return kinematic_ ? Vec3{} : pending_->velocity;
}

// Needs only a built body, not one already in the world, unlike the Add methods. Bullet does not
// wake a sleeping body when its velocity is set, hence the activate call.
void Rigidbody::SetVelocity(Vec3 v) {
    if (kinematic_) return;  // moved by its transform only
    if (btRigidBody* b = Built(entry_.value)) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    } else {
        pending_->velocity = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Built(entry_.value)) return FromBt(b->getAngularVelocity());
    return kinematic_ ? Vec3{} : pending_->angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (kinematic_) return;
    if (btRigidBody* b = Built(entry_.value)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    } else {
        pending_->angularVelocity = w;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Built(entry_.value)) return FromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass);
}

// Bullet expects the offset from the centre of mass, not a world point. Both ways compute v + w ×
// r: at rest but spinning at (0, 1, 0), a point 1 m along X moves at (0, 0, -1).
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    if (btRigidBody* b = Built(entry_.value))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return velocity() + Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* b = Built(entry_.value);
    // A built body outside the world still queues the push, to be applied by ReplayPending.
    if (!b || !entry_.value->inWorld) {
        pending_->pushes.push_back({Push::Kind::Force, force, {}, mode});
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: for 1000 kg, an acceleration of
            // 2 m/s² becomes 2000 N. Kinematic bodies, whose inverse mass is zero in Bullet, have
            // already returned above.
            b->applyCentralForce(f / b->getInvMass());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* b = Built(entry_.value);
    if (!b || !entry_.value->inWorld) {
        pending_->pushes.push_back({Push::Kind::ForceAtPosition, force, worldPoint, mode});
        return;
    }
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    // The mass turns the two mass-independent modes into a force or an impulse. Away from the
    // centre of mass, these change the spin as well as the motion, so VelocityChange cannot simply
    // set the linear velocity here.
    const float m = 1 / b->getInvMass();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * m, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* b = Built(entry_.value);
    if (!b || !entry_.value->inWorld) {
        pending_->pushes.push_back({Push::Kind::Torque, torque, {}, mode});
        return;
    }
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet keeps the inverse inertia in
            // world axes, so it is inverted back first.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    b->activate(true);
}

void Rigidbody::ReplayPending() {
    // The list is moved out before `pending_` is cleared, and the loop runs over this local copy
    // because an Add method may queue again if the body is not in the world. Only pushes are
    // replayed; waiting velocities are cleared along with the rest, so they must be taken over
    // before this call.
    std::vector<Push> pushes = std::move(pending_->pushes);
    *pending_ = {};
    for (const Push& p : pushes) {
        switch (p.kind) {
            case Push::Kind::Force:
                AddForce(p.value, p.mode);
                break;
            case Push::Kind::ForceAtPosition:
                AddForceAtPosition(p.value, p.point, p.mode);
                break;
            case Push::Kind::Torque:
                AddTorque(p.value, p.mode);
                break;
        }
    }
}

// With an entry the world does the teleport. Without one, the pose goes straight into the
// transform, and waiting velocities and pushes are dropped so that the body starts from there at
// rest.
void Rigidbody::SetPose(Vec3 position, Quat rotation) {
    if (entry_.value) {
        world_.value->Teleport(*entry_.value, position, rotation);
        return;
    }
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    *pending_ = {};
}

// Writes the transform only: unlike SetPose, it neither teleports the Bullet body nor clears
// anything waiting.
void Rigidbody::MovePosition(Vec3 position) {
    transform().SetPosition(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
    transform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Built(entry_.value);
    // A body not yet built or not in the world counts as awake, so false does not prove that it is
    // being simulated.
    return b && entry_.value->inWorld && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Built(entry_.value)) b->activate(true);
}

}  // namespace dh
