// Delivering the contact tracker's events: each collision and trigger enter, stay and exit goes to
// the enabled components of the objects that hear it, looked up again for every event so that a
// handler may destroy or change what comes after it.
#include <array>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {

void PhysicsWorld::DeliverStepEvents() {
    // Exits of colliders that left since the last step come first, then this step's changes.
    std::vector<ContactEvent> batch = std::move(events_);
    batch.clear();
    batch.swap(waitingExits_);
    contacts_.Update(*dispatcher_, batch);
    Deliver(batch);
    batch.clear();
    events_ = std::move(batch);  // its storage serves the next step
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

}  // namespace dh::internal
