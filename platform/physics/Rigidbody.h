// Rigidbody: makes its object a moving body. The colliders on the object and on its children (down
// to the next Rigidbody) are the body's shape, so a truck is one body with several colliders.
//
// A dynamic body is moved by the simulation, which writes its object's transform after each step;
// moving the transform by hand teleports it, keeping its velocity. A kinematic body is not moved by
// forces: it follows its transform, pushing what it meets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/GameObject.h"

namespace dh {

namespace internal {
class PhysicsWorld;
struct BodyEntry;
}  // namespace internal

enum class ForceMode {
    Force,           // newtons, over the next step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second squared, over the next step, whatever the mass
};

class Rigidbody : public Behaviour<Rigidbody> {
  public:
    float mass = 1;  // kilograms
    float drag = 0;  // share of the velocity lost per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    Vec3 centerOfMass;  // in the object's own frame; the origin by default

    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    // Turning kinematic stops the body where it is (its velocities are zeroed) and from then on it
    // follows its transform; turning back releases it to the simulation, at rest.
    void SetKinematic(bool kinematic);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    // Velocity of the body's material at a world point.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Teleports the body's object to the pose at rest: velocities and pending forces are cleared.
    void SetPose(Vec3 position, Quat rotation);
    // A kinematic body moves there during the next step, pushing what is in the way; a dynamic one
    // is put there keeping its velocity.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class internal::PhysicsWorld;

    // Motion asked for before the body is in the world: it starts with the velocities, and the
    // pushes are given again once it has its mass.
    struct Push {
        enum class Kind { Force, ForceAtPosition, Torque } kind;
        Vec3 value;
        Vec3 point;
        ForceMode mode;
    };
    struct Pending {
        Vec3 velocity, angularVelocity;
        std::vector<Push> pushes;
    };
    void ReplayPending();

    bool kinematic_ = false;
    Transient<internal::BodyEntry*> entry_;
    Transient<std::shared_ptr<internal::PhysicsWorld>> world_;
    Transient<Pending> pending_;
};

}  // namespace dh
