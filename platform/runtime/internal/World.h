// Inside the runtime: who owns objects, the component lists the passes walk, the lifecycle rules and
// the end-of-frame destroy queue. Game code never includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/GameObject.h"

namespace dh {
class Runtime;
}

namespace dh::internal {

// The objects of one scene, of the kept-across-loads set, or of a template, in creation order.
struct ObjectSet {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::string sceneName;
    int sceneIndex = -1;
    bool live = false;  // scene objects get hooks; a template's never do
    std::function<void()> build;  // a template's objects not made yet: made when first needed
    // Makes what `build` makes, once (a template's objects asked for, or cloned, for the first time).
    void Build();
    ~ObjectSet();
};

// Friend of GameObject and Component: the one place that touches their lifecycle state.
class RuntimeAccess {
public:
    static GameObject* NewObject(ObjectSet& set, std::string name, GameObject* parent);
    static ObjectSet* SetOf(const GameObject& o) { return o.set_; }
    static void SetSet(GameObject& o, ObjectSet* s) { o.set_ = s; }
    static std::uint64_t IdOf(const GameObject& o) { return o.id_; }
    static bool& Destroyed(Component& c) { return c.destroyed_; }
    static bool IsDestroyed(const Component& c) { return c.destroyed_; }
    static bool Started(const Component& c) { return c.started_; }
    static std::uint32_t& TimedOwner(Component& c) { return c.timedOwner_; }
    // The index of the named operation on the component, or -1; indices stay put, since an
    // operation registered again replaces the old one in its place.
    static int OperationIndex(const Component& c, std::string_view name) {
        for (std::size_t i = 0; i < c.ops_.size(); ++i)
            if (c.ops_[i].name == name) return static_cast<int>(i);
        return -1;
    }
    static const std::string& OperationName(const Component& c, std::uint32_t index) { return c.ops_[index].name; }
    // Runs the operation at `index` with no argument. The thunk and its member pointer are taken
    // out first: the call may register operations and so move the list.
    static void CallOperationAt(Component& c, std::uint32_t index) {
        const Component::Op& op = c.ops_[index];
        const Component::Thunk thunk = op.thunk;
        alignas(std::max_align_t) unsigned char fn[sizeof op.fn];
        std::memcpy(fn, op.fn, sizeof fn);
        thunk(c, fn, {});
    }
    static std::uint32_t& RunningRoutines(Component& c) { return c.runningRoutines_; }
    static GameObject* Owner(const Component& c) { return c.gameObject_; }
    static void SetOwner(Component& c, GameObject* o) { c.gameObject_ = o; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& o) { return o.components_; }
    static void ComponentsChanged(GameObject& o) { o.componentsVersion_ = GameObject::NextComponentsVersion(); }
    static std::vector<GameObject*>& Children(GameObject& o) { return o.children_; }
    static GameObject*& Parent(GameObject& o) { return o.parent_; }
    static bool& ActiveInHierarchy(GameObject& o) { return o.activeInHierarchy_; }
    static bool& DestroyRequested(GameObject& o) { return o.destroyRequested_; }
    static bool& AwokenFlag(Component& c) { return c.awoken_; }
    static bool& EnableCalled(Component& c) { return c.enableCalled_; }
    static bool& StartedFlag(Component& c) { return c.started_; }
    static bool& StartQueued(Component& c) { return c.startQueued_; }
    static std::uint8_t Passes(const Component& c) { return c.Passes(); }
    // Undoes what the component owns (its slots, its singleton seat), newest first.
    static void DropOwned(Component& c) {
        auto owned = std::move(c.owned_);
        c.owned_.clear();
        while (!owned.empty()) owned.pop_back();
    }
    // Whether the per-frame passes call the component: OnEnable ran and OnDisable has not (so it
    // is enabled on an object active in the scene), Start ran, and it is not torn down. These are
    // the component's own flags, so a pass never has to visit the object.
    static bool InPasses(const Component& c) { return c.enableCalled_ && c.started_ && !c.destroyed_; }
};

// Calls a hook, catching what it throws: the runtime logs it with the component and hook, and the
// frame goes on.
template <typename F>
void CallHook(Component& c, const char* hook, F&& f);
void ReportHookFailure(Component& c, const char* hook, const char* what);

template <typename F>
void CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHookFailure(c, hook, e.what());
    } catch (...) {
        ReportHookFailure(c, hook, "unknown error");
    }
}

class World {
public:
    explicit World(Runtime& rt);
    ~World();

    Runtime& runtime() { return rt_; }

    // Where a new top-level object goes: the scene being built, else the active scene.
    ObjectSet& CreationTarget();
    ObjectSet* active() { return active_.get(); }
    ObjectSet& kept() { return *kept_; }

    // ---- lifecycle ----
    void OnComponentAttached(Component& c);
    // Brings the activity of `o` and its subtree up to date, calling Awake / OnEnable / OnDisable.
    void Propagate(GameObject& o);
    void OnEnabledChanged(Component& c);
    int deferDepth = 0;  // > 0 while a tree is being cloned: hooks wait until it is whole

    // ---- passes ----
    void RunStarts();
    bool StartsPending() const { return !pendingStart_.empty(); }
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();

    // ---- destroying ----
    void RequestDestroy(GameObject& o);
    void RequestDestroy(Component& c);
    void ProcessDestroys();
    void KeepAcrossLoads(GameObject& o);

    // ---- scenes ----
    void UnloadActive();
    void BuildScene(int index, const std::string& name, const std::function<void()>& build);
    void DestroyEverything();  // the program ends

    GameObject* FindById(std::uint64_t id) const;
    std::vector<ObjectSet*> LoadedSets();
    void MoveTree(GameObject& o, ObjectSet& to);
    void Register(GameObject& o);

private:
    void Join(Component& c);  // into the passes its class takes part in
    template <typename Call>
    void RunPass(std::vector<Component*>& pass, const char* hook, Call call);
    void Enable(Component& c);
    void Disable(Component& c);
    void TearDown(GameObject& o);     // hooks and cancellations for the subtree, no freeing
    void ForgetComponent(Component& c);
    void FreeDead();

    Runtime& rt_;
    std::unique_ptr<ObjectSet> active_;
    std::unique_ptr<ObjectSet> kept_;
    ObjectSet* building_ = nullptr;
    // The components of live sets whose class overrides each per-frame hook, in creation order.
    std::vector<Component*> fixedPass_, updatePass_, latePass_;
    std::vector<Component*> pendingStart_;
    std::vector<std::uint64_t> destroyQueue_;
    struct ComponentKill {
        std::uint64_t object;
        Component* component;
    };
    std::vector<ComponentKill> componentQueue_;
    std::unordered_map<std::uint64_t, GameObject*> byId_;
    bool anyDead_ = false;
};

// Runtime-wide object creation for GameObject::Create and templates.
World* CurrentWorld();

}  // namespace dh::internal
