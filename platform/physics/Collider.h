// Collider: the base of every collision shape. A collider on an object with a Rigidbody, or below
// one, is part of that body; one with no body above it is static ground, walls and trigger volumes.
//
// Collision and trigger events go to every component of the collider's object, and, for a body's
// collider, to the components of the body's object too. A trigger raises OnTriggerEnter/Stay/Exit
// on both sides and blocks nothing. Events are per pair of colliders: a body with two colliders in
// one trigger hears two enters.
//
// The description (size, layer, friction, …) and the collider's place (in the world, or on its
// body) are read when it goes into the world, at the next step after it is enabled, so fields and
// the transform may be set just after AddComponent. After a later change, Refresh() reads them
// again: a static collider stays where it was put until refreshed (one that moves wants a kinematic
// Rigidbody).
#pragma once

#include <memory>

#include "platform/runtime/GameObject.h"

namespace dh {

class Rigidbody;

namespace internal {
class PhysicsWorld;
struct ColliderEntry;
struct ColliderShape;
}  // namespace internal

class Collider : public Component {
  public:
    bool isTrigger = false;
    int layer = 0;          // 0 … 31, see Physics::IgnoreLayerCollision
    float friction = 0.6f;  // a contact uses the mean of both sides
    float bounciness = 0;   // likewise

    ~Collider() override;

    // The body this collider is part of (null when static or not yet in the world).
    Rigidbody* attachedRigidbody() const;
    // Reads the description and the object's pose again, at the next step.
    void Refresh();

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

  private:
    friend class internal::PhysicsWorld;
    // The shape for this description at the object's world scale, or null (logged) when there is
    // nothing to build.
    virtual std::unique_ptr<internal::ColliderShape> BuildShape(Vec3 scale) const = 0;

    Transient<internal::ColliderEntry*> entry_;
    Transient<std::shared_ptr<internal::PhysicsWorld>> world_;
};

}  // namespace dh
