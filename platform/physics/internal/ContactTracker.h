// Which pairs of colliders touch, step after step: reads Bullet's contact manifolds after a step and
// turns the changes into enter, stay and exit events. Pairs are kept sorted by the colliders'
// registration order, so the events come in the same order on every run.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/internal/Entries.h"

namespace dh::internal {

struct ContactEvent {
    enum class Phase { Enter, Stay, Exit };
    Phase phase = Phase::Enter;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Who hears it, by object id (0: nobody): each collider's object and its body's object.
    std::uint64_t hearA[2] = {0, 0};
    std::uint64_t hearB[2] = {0, 0};
    Vec3 point;
    Vec3 normalOnA;  // points at a's side
    Vec3 velocityA;  // of the material at the point
    Vec3 velocityB;
};

class ContactTracker {
  public:
    // Compares the manifolds after a step with the pairs touching before it and appends the events.
    void Update(btCollisionDispatcher& dispatcher, std::vector<ContactEvent>& out);
    // A collider leaves the world: its pairs end now, with exit events.
    void Forget(const ColliderEntry& entry, std::vector<ContactEvent>& out);
    // Dynamic bodies resting on `body`, directly or through each other, in registration order.
    std::vector<BodyEntry*> RidersOf(const BodyEntry& body) const;

  private:
    struct Touch {
        ColliderEntry* a = nullptr;  // the lower seq
        ColliderEntry* b = nullptr;
        std::uint64_t seqA = 0, seqB = 0;  // theirs, kept here: sorting reads them many times
        bool trigger = false;
        float distance = 0;
        btVector3 point{0, 0, 0};
        btVector3 normalOnA{0, 0, 0};
    };
    static bool KeyLess(const Touch& x, const Touch& y);
    static bool Before(const Touch& x, const Touch& y);  // by pair, then deepest first
    static bool SamePair(const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }
    static ContactEvent MakeEvent(ContactEvent::Phase phase, const Touch& t, bool impact);

    std::vector<Touch> touching_;  // sorted, one per pair
    std::vector<Touch> seen_;      // this step's, reused
    std::vector<std::uint32_t> order_;  // seen_ sorted, as positions: the touches themselves stay put
    std::vector<Touch> deepest_;   // the deepest of each pair, in pair order
    std::vector<Touch> next_;
    std::vector<ContactEvent> exits_, enters_, stays_;
};

}  // namespace dh::internal
