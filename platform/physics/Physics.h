// The physics world of the running game, as game code reaches it: ray casts, the layer collision
// matrix, gravity, moving a body together with what rides on it, and step timings.
//
// Each runtime has one world, made on first use. It steps 0.02 s in every fixed step, after
// FixedUpdate, then delivers the step's collision and trigger events.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to; null for a static collider
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    GameObject* gameObject() const;  // the collider's object
};

// Wall time spent in the physics system since the world was made.
struct PhysicsStats {
    std::int64_t steps = 0;
    double stepSeconds = 0;    // whole steps: our bookkeeping, Bullet's step and event delivery
    double bulletSeconds = 0;  // inside Bullet's own step and its vehicles' updates
};

enum class TriggerQuery { Ignore, Hit };

namespace Physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// The closest collider along the ray within maxDistance whose layer is in layerMask. Trigger
// volumes are passed through unless asked for.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             std::uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);

// Colliders on two ignored layers pass through each other and raise no events. Every pair of
// layers collides until told otherwise.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

Vec3 gravity();
void SetGravity(Vec3 gravity);

// The dynamic bodies resting on `body`, directly or on each other (the load on a truck's bed), as
// the last step's contacts show them.
std::vector<Rigidbody*> RidersOf(const Rigidbody& body);

// Teleports `body` to the pose, at rest, and its riders with it, keeping their places on it.
void PlaceWithRiders(Rigidbody& body, Vec3 position, Quat rotation);

PhysicsStats Stats();

}  // namespace Physics
}  // namespace dh
