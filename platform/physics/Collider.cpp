// Collider: registration with the world; the shapes are built by the world from the subclasses.
#include "platform/physics/Collider.h"

#include "platform/physics/internal/PhysicsWorld.h"

namespace dh {

Collider::~Collider() {
    if (!world_.value) return;
    if (entry_.value) world_.value->RemoveCollider(entry_.value);
    // No hooks from a destructor: exit events naming this collider are dropped.
    world_.value->FlushExitsOf(*this, false);
}

void Collider::OnEnable() {
    if (!world_.value) world_.value = internal::PhysicsWorld::Current();
    if (world_.value) entry_.value = world_.value->AddCollider(*this);
}

void Collider::OnDisable() {
    if (entry_.value) world_.value->RemoveCollider(entry_.value);
    entry_.value = nullptr;
    // The world is kept: the exit events of this collider's pairs still name it.
}

void Collider::OnDestroy() {
    if (!world_.value) return;
    world_.value->FlushExitsOf(*this, true);
    world_.value.reset();
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_.value && entry_.value->body ? entry_.value->body->rb : nullptr;
}

void Collider::Refresh() {
    if (entry_.value) world_.value->RefreshCollider(entry_.value);
}

}  // namespace dh
