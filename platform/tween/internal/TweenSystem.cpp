// Stepping tweens: one array of tracks, walked once per frame after LateUpdate. Tracks are marked
// dead rather than erased while the pass runs and tweens started from a callback wait in a side list,
// so a callback may start, replace or stop tweens (its own included) without moving the track it runs
// from; the array is compacted after the pass.
#include "platform/tween/internal/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/tween/TweenArgs.h"

namespace dh::internal {
namespace {

constexpr std::uint8_t kX = 1, kY = 2, kZ = 4;

std::uint8_t AxesOf(const TweenArgs& a) {
    return static_cast<std::uint8_t>((a.x ? kX : 0) | (a.y ? kY : 0) | (a.z ? kZ : 0));
}

// `base` with the axes the arguments name replaced by their values.
Vec3 WithNamed(Vec3 base, const TweenArgs& a) {
    if (a.x) base.x = *a.x;
    if (a.y) base.y = *a.y;
    if (a.z) base.z = *a.z;
    return base;
}

Vec3 WithAxes(Vec3 base, Vec3 v, std::uint8_t axes) {
    if (axes & kX) base.x = v.x;
    if (axes & kY) base.y = v.y;
    if (axes & kZ) base.z = v.z;
    return base;
}

std::string_view KindName(TweenKind k) {
    switch (k) {
        case TweenKind::Move: return "move";
        case TweenKind::Scale: return "scale";
        case TweenKind::Value: return "value";
    }
    return "tween";
}

}  // namespace

TweenSystem& TweenSystem::Of(Runtime& rt) {
    // The runtime's late system holds the only strong reference, so the tweens end with the runtime
    // and an entry left here by an ended runtime has expired (even if a new runtime reuses its address).
    static std::vector<std::pair<Runtime*, std::weak_ptr<TweenSystem>>> systems;
    std::erase_if(systems, [](const auto& entry) { return entry.second.expired(); });
    for (auto& [owner, weak] : systems)
        if (owner == &rt) return *weak.lock();
    auto made = std::make_shared<TweenSystem>(rt);
    rt.AddLateSystem([made] { made->Step(); });
    systems.emplace_back(&rt, made);
    return *made;
}

GameObject* TweenSystem::Live(std::uint64_t id) const {
    GameObject* o = rt_.world().FindById(id);
    if (!o || !o->activeInHierarchy()) return nullptr;
    // A destroy takes effect at the end of the frame; from the call on, the tree counts as gone.
    for (const GameObject* p = o; p; p = p->parent())
        if (p->destroyRequested()) return nullptr;
    return o;
}

Vec3 TweenSystem::Read(const GameObject& object, const Track& t) const {
    const Transform& tr = object.transform();
    if (t.kind == TweenKind::Scale) return tr.localScale;
    return t.isLocal ? tr.localPosition : tr.position();
}

void TweenSystem::Apply(GameObject& object, const Track& t, float share, bool done) const {
    if (t.kind == TweenKind::Value) return;
    const Vec3 v = done ? t.to : t.from + (t.to - t.from) * share;
    Transform& tr = object.transform();
    if (t.kind == TweenKind::Scale) {
        tr.localScale = WithAxes(tr.localScale, v, t.axes);
    } else if (t.isLocal) {
        tr.localPosition = WithAxes(tr.localPosition, v, t.axes);
    } else {
        tr.SetPosition(WithAxes(tr.position(), v, t.axes));
    }
}

void TweenSystem::Start(GameObject& object, TweenKind kind, TweenFrom from, const TweenArgs& args) {
    if (!object.activeInHierarchy() || object.destroyRequested()) {
        LogError("Tween (", KindName(kind), ") on '", object.name, "' not started: the object is not active");
        return;
    }
    Track t;
    t.object = RuntimeAccess::IdOf(object);
    t.kind = kind;
    t.isLocal = args.isLocal;
    t.unscaled = args.ignoreTimeScale;
    t.ease = args.ease;
    t.bornFrame = rt_.clock().frameCount;
    t.duration = args.time;
    t.delayLeft = args.delay;
    t.onUpdate = args.onUpdate;
    if (kind == TweenKind::Value) {
        if (!args.from || !args.to) {
            LogError("Tween (value) on '", object.name, "' not started: it needs both from and to");
            return;
        }
        t.from.x = *args.from;
        t.to.x = *args.to;
        t.started = true;
    } else {
        t.axes = AxesOf(args);
        if (!t.axes) {
            LogError("Tween (", KindName(kind), ") on '", object.name, "' not started: it names no axis");
            return;
        }
        if (from == TweenFrom::Given) {
            // Where it is now is the target; it goes to the start at once and waits there.
            t.to = Read(object, t);
            t.from = WithNamed(t.to, args);
            t.started = true;
        } else {
            t.to = WithNamed(Vec3{}, args);  // the start is read when the delay ends
        }
    }

    // One tween of a kind per object: the new one takes over from where the old one left the object.
    auto replaced = [&](const Track& other) { return other.object == t.object && other.kind == kind; };
    for (auto& other : tracks_)
        if (replaced(other)) other.dead = true;
    for (auto& other : pending_)
        if (replaced(other)) other.dead = true;

    if (t.started && kind != TweenKind::Value) Apply(object, t, 0.0f, false);
    std::vector<Track>& into = stepping_ ? pending_ : tracks_;
    into.push_back(std::move(t));
}

void TweenSystem::Stop(const GameObject& object) {
    const std::uint64_t id = RuntimeAccess::IdOf(object);
    for (auto& t : tracks_)
        if (t.object == id) t.dead = true;
    for (auto& t : pending_)
        if (t.object == id) t.dead = true;
}

void TweenSystem::Step() {
    const Clock& clock = rt_.clock();
    stepping_ = true;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (t.dead) continue;
        GameObject* object = Live(t.object);
        if (!object) {
            t.dead = true;
            continue;
        }
        // A tween started during this frame shows its start this frame and moves from the next:
        // the frame's time went by before it existed.
        float dt = t.bornFrame == clock.frameCount ? 0.0f : (t.unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
        if (t.delayLeft > 0) {
            t.delayLeft -= dt;
            if (t.delayLeft > 0) continue;
            dt = -t.delayLeft;  // the part of the frame past the delay counts
            t.delayLeft = 0;
        }
        if (!t.started) {
            t.from = Read(*object, t);
            t.started = true;
        }
        if (dt <= 0 && t.applied) continue;  // time stands still: nothing to write
        t.elapsed += dt;
        const bool done = t.elapsed >= t.duration;
        const float share = done ? 1.0f : EaseAt(t.ease, t.elapsed / t.duration);
        Apply(*object, t, share, done);
        t.applied = true;
        if (done) t.dead = true;
        if (t.onUpdate) {
            const float arg = t.kind != TweenKind::Value ? share : (done ? t.to.x : t.from.x + (t.to.x - t.from.x) * share);
            try {
                t.onUpdate(arg);
            } catch (const std::exception& e) {
                LogError("Tween (", KindName(t.kind), ") on '", object->name, "': onupdate failed: ", e.what());
                t.dead = true;
            } catch (...) {
                LogError("Tween (", KindName(t.kind), ") on '", object->name, "': onupdate failed");
                t.dead = true;
            }
        }
    }
    stepping_ = false;
    tracks_.insert(tracks_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    std::erase_if(tracks_, [](const Track& t) { return t.dead; });
}

}  // namespace dh::internal
