// Pairs of touching colliders from Bullet's manifolds, and the events their changes make.
#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {
namespace {

// A solid pair starts touching within 5 mm (resting contacts jitter around zero); a trigger once
// the shapes overlap. Either stays touching while Bullet keeps a contact point for it, which it
// does until the shapes are apart by its breaking threshold: the gap between the two keeps a
// resting body from flickering in and out.
constexpr float kSolidEnter = 0.005f;
constexpr float kTriggerEnter = 0.0f;

bool Dynamic(const ColliderEntry& c) {
    return c.body && c.body->info.dynamic;
}

// Velocity of the material of the collider's body at `point` (zero for a static collider).
btVector3 PointVelocity(const ColliderEntry& c, const btVector3& point, bool before) {
    const BodyEntry* b = c.body;
    if (!b || !b->body) return {0, 0, 0};
    btVector3 rel = point - b->body->getCenterOfMassPosition();
    if (before) return b->linearBefore + b->angularBefore.cross(rel);
    return b->body->getVelocityInLocalPoint(rel);
}

// Whether a component that hears the collider's contacts has a stay hook of the pair's kind: a pair
// nobody hears staying makes no stay event. Looked up again only when the components change.
bool HearsStays(ColliderEntry& c, bool trigger) {
    GameObject& own = c.collider->gameObject();
    GameObject* bodyObject =
        c.body && c.body->rb && &c.body->rb->gameObject() != &own ? &c.body->rb->gameObject() : nullptr;
    const std::uint64_t versions[2] = {own.componentsVersion(), bodyObject ? bodyObject->componentsVersion() : 0};
    if (c.stayHooksBody != c.body || c.stayHooksVersions[0] != versions[0] || c.stayHooksVersions[1] != versions[1]) {
        std::uint8_t hooks = 0;
        for (GameObject* o : {&own, bodyObject})
            if (o)
                for (const auto& comp : o->components()) hooks |= RuntimeAccess::Passes(*comp);
        c.stayHooks = hooks & (kCollisionStayHook | kTriggerStayHook);
        c.stayHooksBody = c.body;
        c.stayHooksVersions[0] = versions[0];
        c.stayHooksVersions[1] = versions[1];
    }
    return (c.stayHooks & (trigger ? kTriggerStayHook : kCollisionStayHook)) != 0;
}

void Hearers(const ColliderEntry& c, std::uint64_t (&out)[2]) {
    GameObject& own = c.collider->gameObject();
    out[0] = RuntimeAccess::IdOf(own);
    out[1] = 0;
    if (c.body && c.body->rb && &c.body->rb->gameObject() != &own)
        out[1] = RuntimeAccess::IdOf(c.body->rb->gameObject());
}

}  // namespace

bool ContactTracker::KeyLess(const Touch& x, const Touch& y) {
    if (x.seqA != y.seqA) return x.seqA < y.seqA;
    return x.seqB < y.seqB;
}

bool ContactTracker::Before(const Touch& x, const Touch& y) {
    if (KeyLess(x, y)) return true;
    if (KeyLess(y, x)) return false;
    return x.distance < y.distance;
}

ContactEvent ContactTracker::MakeEvent(ContactEvent::Phase phase, const Touch& t, bool impact) {
    ContactEvent e;
    e.phase = phase;
    e.trigger = t.trigger;
    e.a = t.a->collider;
    e.b = t.b->collider;
    Hearers(*t.a, e.hearA);
    Hearers(*t.b, e.hearB);
    e.point = FromBt(t.point);
    e.normalOnA = FromBt(t.normalOnA);
    e.velocityA = FromBt(PointVelocity(*t.a, t.point, impact));
    e.velocityB = FromBt(PointVelocity(*t.b, t.point, impact));
    return e;
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, std::vector<ContactEvent>& out) {
    seen_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        const int points = pm->getNumContacts();
        if (points == 0) continue;
        // The sort below keeps each pair's deepest point: a run of one pair's points gives just its
        // deepest (of equally deep ones, the first).
        ColliderEntry* c0 = nullptr;
        ColliderEntry* c1 = nullptr;
        bool skip = true, have = false, flip = false;
        Touch best;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = pm->getContactPoint(p);
            ColliderEntry* p0 = ColliderAt(pm->getBody0(), pt.m_index0);
            ColliderEntry* p1 = ColliderAt(pm->getBody1(), pt.m_index1);
            if (p == 0 || p0 != c0 || p1 != c1) {
                if (have) seen_.push_back(best);
                have = false;
                c0 = p0;
                c1 = p1;
                skip = !c0 || !c1 || c0 == c1;
                if (!skip) {
                    // Two bodies that no force moves (kinematic, static) raise no collisions, only triggers.
                    if (!(c0->trigger || c1->trigger) && !Dynamic(*c0) && !Dynamic(*c1)) break;
                    flip = c1->seq < c0->seq;
                }
            }
            if (skip) continue;
            const float distance = pt.getDistance();
            if (have && !(distance < best.distance)) continue;
            best.trigger = c0->trigger || c1->trigger;
            best.a = flip ? c1 : c0;
            best.b = flip ? c0 : c1;
            best.seqA = best.a->seq;
            best.seqB = best.b->seq;
            best.distance = distance;
            best.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // Bullet's normal is on body1, pointing at body0.
            best.normalOnA = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            have = true;
        }
        if (have) seen_.push_back(best);
    }
    // Sorting positions rather than the touches moves four bytes a swap instead of a touch; the
    // order comes out as sorting the touches themselves gives it.
    order_.resize(seen_.size());
    for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<std::uint32_t>(k);
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) { return Before(seen_[x], seen_[y]); });
    // The deepest point of each pair sorts first.
    deepest_.clear();
    for (std::uint32_t k : order_)
        if (deepest_.empty() || !SamePair(deepest_.back(), seen_[k])) deepest_.push_back(seen_[k]);
    seen_.swap(deepest_);

    // Merge with the pairs touching before the step. Exits first, then enters, then stays, each in
    // pair order.
    next_.clear();
    exits_.clear();
    enters_.clear();
    stays_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < seen_.size()) {
        if (j == seen_.size() || (i < touching_.size() && KeyLess(touching_[i], seen_[j]))) {
            exits_.push_back(MakeEvent(ContactEvent::Phase::Exit, touching_[i], false));
            ++i;
        } else if (i == touching_.size() || KeyLess(seen_[j], touching_[i])) {
            const Touch& t = seen_[j];
            if (t.distance <= (t.trigger ? kTriggerEnter : kSolidEnter)) {
                next_.push_back(t);
                enters_.push_back(MakeEvent(ContactEvent::Phase::Enter, t, true));
            }
            ++j;
        } else {
            const Touch& t = seen_[j];
            next_.push_back(t);
            if (HearsStays(*t.a, t.trigger) || HearsStays(*t.b, t.trigger))
                stays_.push_back(MakeEvent(ContactEvent::Phase::Stay, t, false));
            ++i;
            ++j;
        }
    }
    out.insert(out.end(), exits_.begin(), exits_.end());
    out.insert(out.end(), enters_.begin(), enters_.end());
    out.insert(out.end(), stays_.begin(), stays_.end());
    touching_.swap(next_);
}

void ContactTracker::Forget(const ColliderEntry& entry, std::vector<ContactEvent>& out) {
    std::erase_if(touching_, [&](const Touch& t) {
        if (t.a != &entry && t.b != &entry) return false;
        out.push_back(MakeEvent(ContactEvent::Phase::Exit, t, false));
        return true;
    });
}

std::vector<BodyEntry*> ContactTracker::RidersOf(const BodyEntry& body) const {
    std::vector<const BodyEntry*> reached{&body};
    std::vector<BodyEntry*> riders;
    auto known = [&](const BodyEntry* b) {
        return std::find(reached.begin(), reached.end(), b) != reached.end();
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const Touch& t : touching_) {
            if (t.trigger) continue;
            BodyEntry* x = t.a->body;
            BodyEntry* y = t.b->body;
            if (!x || !y || x == y) continue;
            if (known(x) && !known(y) && y->info.dynamic) {
                reached.push_back(y);
                riders.push_back(y);
                grew = true;
            } else if (known(y) && !known(x) && x->info.dynamic) {
                reached.push_back(x);
                riders.push_back(x);
                grew = true;
            }
        }
    }
    std::sort(riders.begin(), riders.end(),
              [](const BodyEntry* p, const BodyEntry* q) { return p->seq < q->seq; });
    return riders;
}

}  // namespace dh::internal
