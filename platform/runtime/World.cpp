// Object ownership, activity and the lifecycle hooks, the per-frame passes and the destroy queue.
//
// Each pass walks its list by index up to the size it had when the pass began: a component added
// during a pass waits for the next frame, and one destroyed during it is only flagged (its memory is
// freed at the end of the frame), so the walk never touches freed memory. A component is listed only
// in the passes whose hook its class overrides.
#include "platform/runtime/internal/World.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/RoutineScheduler.h"
#include "platform/runtime/internal/Scheduler.h"

namespace dh::internal {
namespace {
std::atomic<std::uint64_t> g_nextObjectId{1};

bool Runs(const Component& c) {
    return !RuntimeAccess::IsDestroyed(c) && c.enabled() && RuntimeAccess::Owner(c)->activeInHierarchy();
}
}  // namespace

void ObjectSet::Build() {
    if (!build) return;
    const std::function<void()> make = std::move(build);
    build = nullptr;
    make();
}

ObjectSet::~ObjectSet() {
    // Children are owned by the set too: clear links first so no destructor walks a freed parent.
    objects.clear();
}

void ReportHookFailure(Component& c, const char* hook, const char* what) {
    LogError(c.TypeName(), " on '", c.gameObject().name, "' failed in ", hook, ": ", what);
}

GameObject* RuntimeAccess::NewObject(ObjectSet& set, std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    GameObject* o = obj.get();
    o->name = std::move(name);
    o->id_ = g_nextObjectId.fetch_add(1, std::memory_order_relaxed);
    o->set_ = &set;
    o->transform_.owner_ = o;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    set.objects.push_back(std::move(obj));
    if (set.live) {
        if (World* w = CurrentWorld()) {
            w->Register(*o);
            w->Propagate(*o);
        }
    }
    return o;
}

World::World(Runtime& rt) : rt_(rt), kept_(std::make_unique<ObjectSet>()) {
    kept_->sceneName = "KeptAcrossLoads";
    kept_->live = true;
}

World::~World() { DestroyEverything(); }

ObjectSet& World::CreationTarget() {
    if (building_) return *building_;
    if (!active_) {
        // Objects made before any scene loaded (tests, tools) go to an unnamed scene.
        active_ = std::make_unique<ObjectSet>();
        active_->live = true;
    }
    return *active_;
}

void World::Register(GameObject& o) { byId_[RuntimeAccess::IdOf(o)] = &o; }

GameObject* World::FindById(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<ObjectSet*> World::LoadedSets() {
    std::vector<ObjectSet*> sets;
    if (active_) sets.push_back(active_.get());
    sets.push_back(kept_.get());
    return sets;
}

void World::OnComponentAttached(Component& c) {
    GameObject& o = *RuntimeAccess::Owner(c);
    ObjectSet* set = RuntimeAccess::SetOf(o);
    if (!set || !set->live) return;  // a template's, or a scene still being built
    Join(c);
    if (deferDepth == 0 && o.activeInHierarchy()) Enable(c);
}

void World::Join(Component& c) {
    const std::uint8_t passes = RuntimeAccess::Passes(c);
    if (passes & kFixedUpdatePass) fixedPass_.push_back(&c);
    if (passes & kUpdatePass) updatePass_.push_back(&c);
    if (passes & kLateUpdatePass) latePass_.push_back(&c);
}

void World::Enable(Component& c) {
    if (RuntimeAccess::IsDestroyed(c)) return;
    GameObject& o = *RuntimeAccess::Owner(c);
    if (!RuntimeAccess::AwokenFlag(c)) {
        RuntimeAccess::AwokenFlag(c) = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
    }
    if (!o.activeInHierarchy() || !c.enabled() || RuntimeAccess::IsDestroyed(c)) return;
    if (!RuntimeAccess::EnableCalled(c)) {
        RuntimeAccess::EnableCalled(c) = true;
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    }
    if (!RuntimeAccess::StartedFlag(c) && !RuntimeAccess::StartQueued(c)) {
        RuntimeAccess::StartQueued(c) = true;
        pendingStart_.push_back(&c);
    }
}

void World::Disable(Component& c) {
    if (RuntimeAccess::EnableCalled(c)) {
        RuntimeAccess::EnableCalled(c) = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::OnEnabledChanged(Component& c) {
    GameObject& o = *RuntimeAccess::Owner(c);
    ObjectSet* set = RuntimeAccess::SetOf(o);
    if (!set || !set->live || deferDepth > 0 || !o.activeInHierarchy()) return;
    if (c.enabled()) {
        Enable(c);
    } else {
        Disable(c);
    }
}

void World::Propagate(GameObject& o) {
    ObjectSet* set = RuntimeAccess::SetOf(o);
    GameObject* parent = o.parent();
    bool should = o.activeSelf() && set && set->live && deferDepth == 0 &&
                  (!parent || parent->activeInHierarchy()) && !RuntimeAccess::DestroyRequested(o);
    bool& current = RuntimeAccess::ActiveInHierarchy(o);
    if (should != current) {
        current = should;
        auto& comps = RuntimeAccess::Components(o);
        if (should) {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                if (!o.activeInHierarchy()) break;  // a hook switched the object off again
                Enable(*comps[i]);
            }
        } else {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                Component& c = *comps[i];
                Disable(c);
                rt_.routines().StopAll(c);  // routines stop with their object; timed calls go on
            }
        }
    }
    // Children copied: a hook may reparent or create objects.
    auto children = RuntimeAccess::Children(o);
    for (GameObject* child : children)
        if (child->parent() == &o) Propagate(*child);
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    const std::size_t n = pendingStart_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        RuntimeAccess::StartQueued(*c) = false;
        if (RuntimeAccess::StartedFlag(*c) || !Runs(*c)) continue;  // re-queued when next enabled
        RuntimeAccess::StartedFlag(*c) = true;
        CallHook(*c, "Start", [&] { c->Start(); });
    }
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

template <typename Call>
void World::RunPass(std::vector<Component*>& pass, const char* hook, Call call) {
    const std::size_t n = pass.size();
    // The size is checked again: a developer tool loading a scene from a hook shrinks the list.
    for (std::size_t i = 0; i < n && i < pass.size(); ++i) {
        Component* c = pass[i];
        if (RuntimeAccess::InPasses(*c)) CallHook(*c, hook, [&] { call(*c); });
    }
}

void World::RunUpdate() {
    RunPass(updatePass_, "Update", [](Component& c) { c.Update(); });
}

void World::RunFixedUpdate() {
    RunPass(fixedPass_, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void World::RunLateUpdate() {
    RunPass(latePass_, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void World::RequestDestroy(GameObject& o) {
    if (RuntimeAccess::DestroyRequested(o)) return;
    ObjectSet* set = RuntimeAccess::SetOf(o);
    if (!set || !set->live) {
        LogError("Destroy of '", o.name, "' ignored: it belongs to a template, not a scene");
        return;
    }
    destroyQueue_.push_back(RuntimeAccess::IdOf(o));
    // Marked at once so a second Destroy in the same frame does nothing; the object stays usable,
    // and findable, until the end of the frame.
    RuntimeAccess::DestroyRequested(o) = true;
}

void World::RequestDestroy(Component& c) {
    if (RuntimeAccess::IsDestroyed(c)) return;
    componentQueue_.push_back({RuntimeAccess::IdOf(*RuntimeAccess::Owner(c)), &c});
}

void World::ForgetComponent(Component& c) {
    rt_.timedCalls().CancelAll(c);
    rt_.routines().StopAll(c);
    RuntimeAccess::Destroyed(c) = true;
    // Its slots go before its memory does: a signal emitted later in this frame (a scene that
    // loads) no longer reaches it.
    RuntimeAccess::DropOwned(c);
    if (GameObject* owner = RuntimeAccess::Owner(c)) RuntimeAccess::ComponentsChanged(*owner);
    anyDead_ = true;
}

void World::TearDown(GameObject& o) {
    RuntimeAccess::DestroyRequested(o) = true;
    // OnDisable for the whole subtree first (it is leaving the scene), then OnDestroy.
    if (o.activeInHierarchy()) Propagate(o);  // now false: DestroyRequested is set
    auto children = RuntimeAccess::Children(o);
    for (GameObject* child : children) {
        RuntimeAccess::DestroyRequested(*child) = true;
        TearDown(*child);
    }
    auto& comps = RuntimeAccess::Components(o);
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (RuntimeAccess::IsDestroyed(c)) continue;
        Disable(c);
        if (RuntimeAccess::AwokenFlag(c)) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        ForgetComponent(c);
    }
    // An OnDestroy above may have made children under this object: they go with it, or they would
    // outlive their parent. Those already torn down are no longer registered.
    auto& now = RuntimeAccess::Children(o);
    for (std::size_t i = 0; i < now.size(); ++i) {
        GameObject* child = now[i];
        if (!FindById(RuntimeAccess::IdOf(*child))) continue;
        RuntimeAccess::DestroyRequested(*child) = true;
        TearDown(*child);
    }
    byId_.erase(RuntimeAccess::IdOf(o));
    anyDead_ = true;
}

void World::ProcessDestroys() {
    // Hooks may destroy more: go round until nothing is left (bounded, in case two objects keep
    // destroying each other's replacements).
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentQueue_.empty()); ++round) {
        std::vector<ComponentKill> kills;
        kills.swap(componentQueue_);
        for (auto& k : kills) {
            GameObject* o = FindById(k.object);
            if (!o) continue;
            auto& comps = RuntimeAccess::Components(*o);
            auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == k.component; });
            if (it == comps.end() || RuntimeAccess::IsDestroyed(**it)) continue;
            Component& c = **it;
            Disable(c);
            if (RuntimeAccess::AwokenFlag(c)) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
            ForgetComponent(c);
        }
        std::vector<std::uint64_t> ids;
        ids.swap(destroyQueue_);
        for (std::uint64_t id : ids) {
            GameObject* o = FindById(id);
            if (!o) continue;  // already gone with its parent or its scene
            if (GameObject* p = o->parent()) std::erase(RuntimeAccess::Children(*p), o);
            RuntimeAccess::Parent(*o) = nullptr;
            TearDown(*o);
        }
    }
    FreeDead();
}

void World::FreeDead() {
    if (!anyDead_) return;
    anyDead_ = false;
    auto destroyed = [](Component* c) { return RuntimeAccess::IsDestroyed(*c); };
    for (auto* pass : {&fixedPass_, &updatePass_, &latePass_}) std::erase_if(*pass, destroyed);
    std::erase_if(pendingStart_, destroyed);
    for (ObjectSet* set : LoadedSets()) {
        // Objects torn down are freed; destroyed components of surviving objects are dropped.
        std::vector<std::unique_ptr<GameObject>> dead;
        std::erase_if(set->objects, [&](std::unique_ptr<GameObject>& o) {
            if (FindById(RuntimeAccess::IdOf(*o))) {
                if (std::erase_if(RuntimeAccess::Components(*o),
                                  [](auto& c) { return RuntimeAccess::IsDestroyed(*c); }))
                    RuntimeAccess::ComponentsChanged(*o);
                return false;
            }
            dead.push_back(std::move(o));
            return true;
        });
        // Unlink before freeing: a dead child's parent may be freed first.
        for (auto& o : dead) {
            RuntimeAccess::Children(*o).clear();
            RuntimeAccess::Parent(*o) = nullptr;
        }
        dead.clear();
    }
}

void World::KeepAcrossLoads(GameObject& o) {
    GameObject* root = o.root();
    if (RuntimeAccess::SetOf(*root) == kept_.get()) return;
    if (!RuntimeAccess::SetOf(*root) || !RuntimeAccess::SetOf(*root)->live) {
        LogError("'", o.name, "' cannot be kept across loads: it is not in a scene");
        return;
    }
    MoveTree(*root, *kept_);
}

void World::MoveTree(GameObject& o, ObjectSet& to) {
    ObjectSet* from = RuntimeAccess::SetOf(o);
    if (from == &to) return;
    auto it = std::find_if(from->objects.begin(), from->objects.end(), [&](auto& p) { return p.get() == &o; });
    if (it != from->objects.end()) {
        to.objects.push_back(std::move(*it));
        from->objects.erase(it);
    }
    RuntimeAccess::SetSet(o, &to);
    for (GameObject* child : RuntimeAccess::Children(o)) MoveTree(*child, to);
}

void World::UnloadActive() {
    if (!active_) return;
    auto& objs = active_->objects;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        GameObject& o = *objs[i];
        if (!o.parent() && FindById(RuntimeAccess::IdOf(o))) TearDown(o);
    }
    FreeDead();
    // Everything of the scene is torn down; objects its hooks made in it go with it.
    for (auto& o : active_->objects) {
        if (FindById(RuntimeAccess::IdOf(*o))) TearDown(*o);
    }
    FreeDead();
    active_.reset();
}

void World::BuildScene(int index, const std::string& name, const std::function<void()>& build) {
    auto scene = std::make_unique<ObjectSet>();
    scene->sceneName = name;
    scene->sceneIndex = index;
    building_ = scene.get();
    try {
        if (build) build();
    } catch (const std::exception& e) {
        LogError("Building scene '", name, "' failed: ", e.what());
    }
    building_ = nullptr;
    active_ = std::move(scene);
    // The scene takes over: its components join the passes, then wake, top-level objects in the
    // order they were made.
    active_->live = true;
    for (auto& o : active_->objects) {
        Register(*o);
        for (auto& c : RuntimeAccess::Components(*o)) Join(*c);
    }
    std::vector<GameObject*> roots;
    for (auto& o : active_->objects)
        if (!o->parent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (FindById(RuntimeAccess::IdOf(*r))) Propagate(*r);
}

void World::DestroyEverything() {
    destroyQueue_.clear();
    componentQueue_.clear();
    for (ObjectSet* set : LoadedSets()) {
        for (std::size_t i = 0; i < set->objects.size(); ++i) {
            GameObject& o = *set->objects[i];
            if (!o.parent() && FindById(RuntimeAccess::IdOf(o))) TearDown(o);
        }
    }
    FreeDead();
    active_.reset();
    kept_->objects.clear();
}

}  // namespace dh::internal
