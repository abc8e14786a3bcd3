// Objects: creation, activity, hierarchy, lookups, cloning and destroying.
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unordered_map>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/Scheduler.h"
#include "platform/runtime/internal/World.h"

namespace dh {

using internal::RuntimeAccess;

namespace internal {

// Builds, changes, searches and copies trees of game objects, each owned by an ObjectSet that
// belongs to a scene or a template. Links and flags are changed here first, and the current World
// is then told when the set is live, so that it can settle activity and take in components. World
// poses are not stored but worked out through the parent links, which therefore must not form a
// loop. Cloning runs in a fixed order: copy the tree, remap the references, place the copy, hand
// its components to the World, then wake it.
World* CurrentWorld() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->world() : nullptr;
}

class CloneMap {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// A pointer without an entry comes back unchanged, null included, so a reference to something
// outside the cloned tree keeps its target.
GameObject* MapObject(const CloneMap& map, GameObject* original) {
    auto it = map.objects.find(original);
    return it == map.objects.end() ? original : it->second;
}

Component* MapComponent(const CloneMap& map, Component* original) {
    auto it = map.components.find(original);
    return it == map.components.end() ? original : it->second;
}

namespace {
struct PendingRef {
    void* slot;
    void (*remap)(void*, const CloneMap&);
};
// The Ref copies made while a clone is in progress (clones run on the main thread only).
thread_local std::vector<PendingRef>* t_pendingRefs = nullptr;
}  // namespace

// Does nothing unless InstantiateImpl has put a list in place. The slot is a raw address, so the
// copied reference must stay where it is until the remap loop has run.
void NoteRefCopy(void* slot, void (*remap)(void* slot, const CloneMap& map)) {
    if (t_pendingRefs) t_pendingRefs->push_back({slot, remap});
}

}  // namespace internal

// ---- Transform ----------------------------------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// A transform's place in the world, worked out from the root down in one pass: each level with the
// very expressions that compose it from its parent's (so the values are the same to the last bit
// as composing them level by level on every call), at the cost of one walk up, not one per level.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Recurses to the root, then composes on the way back down. With no rotation, a parent at x = 10
// with scale 2 puts a child at local x = 1 at 10 + 2 * 1 = 12.
WorldPose PoseOf(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return {t.localPosition, t.localRotation, t.localScale};
    const WorldPose w = PoseOf(*p);
    return {w.position + w.rotation * Vec3::Scale(w.scale, t.localPosition), w.rotation * t.localRotation,
            Vec3::Scale(w.scale, t.localScale)};
}
// A world point in the frame of the pose `w`.
Vec3 InversePoint(const WorldPose& w, Vec3 world) {
    Vec3 s = w.scale;
    // Undoes the pose in reverse order: position, then rotation, then scale. For an unrotated pose
    // at x = 10 with scale 2, world x = 12 gives (12 - 10) / 2 = 1.
    Vec3 d = w.rotation.Inverse() * (world - w.position);
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of an infinity or
    // NaN.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}
}  // namespace

Vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (Transform* p = parent()) {
        // The stored value is relative to the parent, so the world point is first brought into the
        // parent's frame.
        localPosition = p->InverseTransformPoint(world);
    } else {
        localPosition = world;
    }
}

Quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * localRotation;
    return localRotation;
}

void Transform::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
    if (Transform* p = parent()) {
        // This is the parent's pose; the object's own local step is added in the two lines below.
        const WorldPose w = PoseOf(*p);
        position = w.position + w.rotation * Vec3::Scale(w.scale, localPosition);
        rotation = w.rotation * localRotation;
        return;
    }
    position = localPosition;
    rotation = localRotation;
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    if (Transform* p = parent()) {
        const WorldPose w = PoseOf(*p);
        localPosition = InversePoint(w, position);
        localRotation = w.rotation.Inverse() * rotation;
        return;
    }
    localPosition = position;
    localRotation = rotation;
}

void Transform::SetRotation(Quat world) {
    if (Transform* p = parent()) {
        // Cancels the parent's turn. If the parent is turned 90 degrees about an axis and 120
        // about the same axis is wanted, the local turn becomes 30.
        localRotation = p->rotation().Inverse() * world;
    } else {
        localRotation = world;
    }
}

// Multiplies the scales axis by axis and ignores rotations, so under a turned parent with uneven
// scale it cannot describe the resulting skew.
Vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return Vec3::Scale(p->lossyScale(), localScale);
    return localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // The pose includes this transform's own local values, so `local` is a point in this object's
    // frame, the one its children's localPosition is given in.
    const WorldPose w = PoseOf(*this);
    return w.position + w.rotation * Vec3::Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return InversePoint(PoseOf(*this), world); }

void Transform::LookAt(Vec3 worldTarget, Vec3 up) { SetRotation(Quat::LookRotation(worldTarget - position(), up)); }

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject() = default;

std::uint64_t GameObject::NextComponentsVersion() {
    static std::atomic<std::uint64_t> next{0};
    // fetch_add returns the old count, so the first number handed out is 1, not 0. Relaxed order
    // is enough because the numbers need only differ; no other data is published through them.
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A parent already names its set, so this path needs no running game. That lets a template's
    // objects be built without one.
    if (parent) return RuntimeAccess::NewObject(*parent->set_, std::move(name), parent);
    internal::World* w = internal::CurrentWorld();
    if (!w) {
        LogError("GameObject '", name, "' needs a running game or a template parent");
        return nullptr;
    }
    return RuntimeAccess::NewObject(w->CreationTarget(), std::move(name), nullptr);
}

namespace {
// The predicate returns true to go on and false to end the whole search, across the remaining sets
// too. The predicates used here only compare and record, so the containers do not change during
// the walk.
template <typename Pred>
void ForEachActive(Pred&& pred) {
    internal::World* w = internal::CurrentWorld();
    if (!w) return;
    for (internal::ObjectSet* set : w->LoadedSets())
        for (auto& o : set->objects)
            if (o->activeInHierarchy() && !pred(*o)) return;
}
}  // namespace

// With several objects of the same name, the first in set order, then in object order, wins; null
// when there is none.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachActive([&](GameObject& o) {
        if (o.name != name) return true;
        found = &o;
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachActive([&](GameObject& o) {
        if (o.tag != tag) return true;
        found = &o;
        return false;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachActive([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
    });
    return out;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // In a set that is not live only the flag is stored, and no activity is worked out from it
    // here.
    if (set_ && set_->live)
        if (internal::World* w = internal::CurrentWorld()) w->Propagate(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at the new parent itself, so it also refuses making an object its own
    // parent. A loop in the links would keep root() and PoseOf from ever ending.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            LogError("'", name, "' cannot become a child of its own descendant '", newParent->name, "'");
            return;
        }
    // Read before the links change, since both values are computed through the current parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        if (newParent->set_ != set_)
            if (internal::World* w = internal::CurrentWorld()) w->MoveTree(*this, *newParent->set_);
    }
    // Rewrites the local values for the new parent: with no rotation or scaling, an object at
    // world x = 7 moved under a parent at x = 20 gets local x = -13. localScale is left alone, so
    // its size in the world can change.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    // The new ancestors may differ in activity from the old ones, so the tree is settled again
    // even though its own flags did not change.
    if (set_ && set_->live)
        if (internal::World* w = internal::CurrentWorld()) w->Propagate(*this);
}

// Takes the first matching child at each step and never goes back: if two children are named
// "Body" and only the second has a "Door", "Body/Door" gives null. An empty path gives this
// object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // For "Body/Door" the first turn handles "Body" and leaves "Door"; the last part has no
        // slash, so the path becomes empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Taken before the unique_ptr is moved from; the component itself stays at the same address.
    Component& ref = *c;
    // The owner is set before the World hears of the component, so code reached from there can
    // already use its object.
    RuntimeAccess::SetOwner(ref, this);
    components_.push_back(std::move(c));
    componentsVersion_ = NextComponentsVersion();
    if (set_ && set_->live)
        if (internal::World* w = internal::CurrentWorld()) w->OnComponentAttached(ref);
}

bool GameObject::IsGone(const Component& c) { return RuntimeAccess::IsDestroyed(c); }

void GameObject::MissingComponent(const char* type) const {
    LogError("GameObject '", name, "' has no ", type, " component, which the code that built it placed");
    std::abort();
}

bool GameObject::SendMessage(std::string_view operation, std::string_view argument) {
    bool any = false;
    // Goes by index and rereads the size because an operation may add components to this object,
    // which would invalidate iterators. Those added on the way are visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (IsGone(c) || !c.HasOperation(operation)) continue;
        // Set before the call, so a component that has the operation counts as a receiver however
        // the call turns out.
        any = true;
        internal::CallHook(c, "SendMessage", [&] { c.CallOperation(operation, argument); });
    }
    if (!any) LogError("SendMessage ", operation, " has no receiver on '", name, "'");
    return any;
}

// The view does not own the text, so it must not be kept beyond the life of the set.
std::string_view GameObject::sceneName() const { return set_ ? std::string_view(set_->sceneName) : ""; }

// ---- cloning ------------------------------------------------------------------------------------

namespace {
GameObject* CloneTree(const GameObject& src, internal::ObjectSet& set, GameObject* parent,
                      internal::CloneMap& map) {
    GameObject* copy = RuntimeAccess::NewObject(set, src.name, parent);
    copy->tag = src.tag;
    copy->transform().localPosition = src.transform().localPosition;
    copy->transform().localRotation = src.transform().localRotation;
    copy->transform().localScale = src.transform().localScale;
    // Objects start out active, so only the inactive state needs copying. In a live set this
    // reaches Propagate at once, while the copy has no components or children yet and
    // InstantiateImpl holds deferDepth raised.
    if (!src.activeSelf()) copy->SetActive(false);
    // Entries are gathered over the whole tree before any remapping, so references can point
    // forward, backward or between siblings.
    map.objects[&src] = copy;
    for (auto& c : src.components()) {
        if (RuntimeAccess::IsDestroyed(*c)) continue;
        std::unique_ptr<Component> cc = c->Clone();
        Component* raw = cc.get();
        map.components[c.get()] = raw;
        RuntimeAccess::SetOwner(*raw, copy);
        // Stored directly and not through Attach, which would announce the component to the World
        // before the tree is complete. InstantiateImpl does that afterwards.
        RuntimeAccess::Components(*copy).push_back(std::move(cc));
        RuntimeAccess::ComponentsChanged(*copy);
    }
    for (GameObject* child : src.children())
        if (!child->destroyRequested()) CloneTree(*child, set, copy, map);
    return copy;
}
}  // namespace

namespace {
GameObject* InstantiateImpl(const GameObject& original, GameObject* parent, const Vec3* position,
                            const Quat* rotation) {
    internal::World* w = internal::CurrentWorld();
    if (!w) {
        LogError("Instantiate of '", original.name, "' needs a running game");
        return nullptr;
    }
    // A template may not have made its objects yet; without this the clone would be a bare root.
    if (internal::ObjectSet* from = RuntimeAccess::SetOf(original)) from->Build();
    internal::ObjectSet& set = parent ? *RuntimeAccess::SetOf(*parent) : w->CreationTarget();
    internal::CloneMap map;
    std::vector<internal::PendingRef> refs;
    // Kept so that a clone started during another one gets its own list, and the outer one then
    // carries on with its own.
    auto* outer = internal::t_pendingRefs;
    internal::t_pendingRefs = &refs;
    ++w->deferDepth;
    GameObject* copy = nullptr;
    try {
        copy = CloneTree(original, set, parent, map);
    } catch (...) {
        // Both changes must be undone before the exception leaves: the pointer would otherwise
        // refer to the local list after its end, and the depth would stay raised for good.
        --w->deferDepth;
        internal::t_pendingRefs = outer;
        throw;
    }
    --w->deferDepth;
    internal::t_pendingRefs = outer;
    // Refs into the original tree now point into the copy; refs elsewhere stay as they were.
    for (auto& r : refs) r.remap(r.slot, map);
    // Only the root gets the suffix; descendants keep their names, so FindChild paths work in the
    // copy as in the original.
    copy->name = original.name + "(Clone)";
    // Placed before it wakes, so an Awake that reads its position sees where it stands.
    if (position) copy->transform().SetPosition(*position);
    if (rotation) copy->transform().SetRotation(*rotation);
    // Components join the passes, then the tree wakes (if active) in tree order.
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (set.live)
            for (auto& c : RuntimeAccess::Components(*o)) w->OnComponentAttached(*c);
        // Pushed in reverse because the stack gives back the last one first: for children A and B,
        // B goes in before A, so A and its whole subtree are handled before B.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    // Comes after the walk, so every component of the tree has been handed over before any
    // activity is settled. A copy placed in a template skips both steps.
    if (set.live) w->Propagate(*copy);
    return copy;
}

}  // namespace

// With no position or rotation given, the copy keeps the original's local values, now read
// relative to the new parent.
GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    internal::World* w = internal::CurrentWorld();
    if (!w) return;
    if (delaySeconds > 0) {
        // The id is kept instead of the pointer because the object may be gone when the call comes
        // due; the lookup then finds nothing and nothing happens. At time 12 with a delay of 3,
        // the call is due at 15.
        std::uint64_t id = RuntimeAccess::IdOf(*object);
        Runtime& rt = w->runtime();
        rt.timedCalls().ScheduleFn(rt.clock().time + delaySeconds, [&rt, id] {
            if (GameObject* o = rt.world().FindById(id)) rt.world().RequestDestroy(*o);
        });
        return;
    }
    w->RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (internal::World* w = internal::CurrentWorld()) w->RequestDestroy(*component);
}

void KeepAcrossLoads(GameObject* object) {
    if (!object) return;
    if (internal::World* w = internal::CurrentWorld()) w->KeepAcrossLoads(*object);
}

// ---- templates ----------------------------------------------------------------------------------

Template::Template(std::string rootName) : set_(std::make_unique<internal::ObjectSet>()) {
    root_ = RuntimeAccess::NewObject(*set_, std::move(rootName), nullptr);
}

Template::Template(std::string rootName, std::function<void(GameObject& root)> build) : Template(std::move(rootName)) {
    // Holds `this`, which stays valid because a Template can be neither copied nor moved and owns
    // the set that stores the function. The delegated constructor has already made root_ by now.
    set_->build = [this, make = std::move(build)] { make(*root_); };
}

GameObject& Template::root() const {
    set_->Build();
    return *root_;
}

// Defined here because the header only declares ObjectSet, and its unique_ptr needs the full type
// to delete it.
Template::~Template() = default;

}  // namespace dh
