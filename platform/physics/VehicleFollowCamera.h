// VehicleFollowCamera: keeps its object behind and above a vehicle, looking at it, easing after it
// as it moves and turns. Only a transform: a renderer draws from it.
//
// SetTarget names what to follow (a vehicle's object, or any object on it); Follow() takes the
// vehicle from the target and jumps to its place behind it. A subclass that keeps its own target
// field overrides Follow() to hand that over first.
#pragma once

#include <cstdint>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class VehicleFollowCamera : public Behaviour<VehicleFollowCamera> {
  public:
    float distance = 9;         // metres behind the vehicle
    float height = 3.5f;        // metres above it
    float lookHeight = 1.2f;    // the point looked at, above the vehicle's origin
    float positionDamping = 4;  // how quickly it closes on its place (per second)
    float rotationDamping = 6;  // how quickly it turns to look

    void SetTarget(GameObject* target);
    GameObject* target() const { return target_; }
    // The object followed: the target's vehicle (the nearest object up from the target that has a
    // Rigidbody), else the target itself; null before Follow() or once it is destroyed.
    GameObject* vehicle() const;

    virtual void Follow();
    void LateUpdate() override;

  protected:
    // One eased move towards the place behind the vehicle, over `dt` seconds (0: stays).
    virtual void Track(float dt);
    // Degrees the place is swung round the vehicle from behind it (positive: clockwise seen from
    // above); a subclass that lets the player look around says how far.
    virtual float OrbitYaw() const { return 0; }
    // The place behind the followed object and the rotation that looks at it.
    Vec3 DesiredPosition(const GameObject& followed) const;
    Quat DesiredRotation(const GameObject& followed, Vec3 from) const;
    void SnapToTarget();

  private:
    Ref<GameObject> target_;
    Transient<std::uint64_t> vehicleId_;  // looked up each frame: the vehicle may be destroyed
};

}  // namespace dh
