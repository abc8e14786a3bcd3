// Component: a behaviour placed on an object. The runtime calls its lifecycle hooks (Awake, OnEnable,
// Start, Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy), the physics hooks and the pointer
// hooks; it can run named operations later (Invoke) and own routines (StartCoroutine).
//
// Derive through Behaviour<T> (below) so that templates can clone the component with its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Signal.h"

namespace dh {

class GameObject;
struct Transform;
class Collider;  // the physics module's; the hooks below receive the other collider

// What a collision hook receives.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    Vec3 point;                        // a contact point, world space
    Vec3 normal;                       // contact normal, pointing at this object
    Vec3 relativeVelocity;
};

// What a pointer hook receives.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;  // screen pixels
};

namespace internal {
class RuntimeAccess;
}

class Component {
public:
    Component();
    virtual ~Component();

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const;

    // Name of the component's class, for log lines ("GameManager").
    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // ---- Named operations ----------------------------------------------------------------------
    // A component makes an operation callable by name (timed calls, button bindings, messages) by
    // registering it, usually in its constructor: Operation("StopTime", &GameManager::StopTime).
    // The operation takes nothing, a string, an int, a float or a bool.
    template <typename T>
    void Operation(std::string name, void (T::*fn)());
    template <typename T>
    void Operation(std::string name, void (T::*fn)(std::string_view));
    template <typename T>
    void Operation(std::string name, void (T::*fn)(const std::string&));
    template <typename T>
    void Operation(std::string name, void (T::*fn)(int));
    template <typename T>
    void Operation(std::string name, void (T::*fn)(float));
    template <typename T>
    void Operation(std::string name, void (T::*fn)(bool));
    bool HasOperation(std::string_view name) const;
    // Runs the named operation now; an unknown name logs an error and returns false.
    bool CallOperation(std::string_view name, std::string_view argument = {});

    // ---- Timed calls (scaled time) --------------------------------------------------------------
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();  // every timed call of this component
    bool IsInvoking(std::string_view operation) const;

    // ---- Routines -------------------------------------------------------------------------------
    // Runs the routine at once up to its first wait; it then resumes after Update. It stops when this
    // component is destroyed or its object becomes inactive.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // ---- Owned registrations --------------------------------------------------------------------
    // Keeps a connection (a slot on a signal, a singleton's seat, a plug-in operation) for as long as
    // the component lives: it is undone when the component is destroyed, right after its OnDestroy,
    // and at once when the component is already destroyed.
    void Own(Connection connection);

    // ---- Hooks ----------------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

protected:
    // Copies the fields a template gives (enabled flag, operations) and none of the live state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

private:
    friend class internal::RuntimeAccess;
    // Which of FixedUpdate, Update and LateUpdate the class overrides (internal::kUpdatePass, …):
    // the frame's passes walk only the components that do something in them; and whether it
    // overrides OnCollisionStay or OnTriggerStay, which the physics world asks before it makes a
    // step's stay events. Behaviour<T> works it out from T; any other class takes part in all.
    virtual std::uint8_t Passes() const;

    using Thunk = void (*)(Component&, const void* fn, std::string_view arg);
    struct Op {
        std::string name;
        Thunk thunk;
        // The member pointer, stored as bytes: member pointers of different classes share no type.
        alignas(std::max_align_t) unsigned char fn[2 * sizeof(void*)];
    };
    template <typename T, typename F>
    void AddOp(std::string name, F fn, Thunk thunk);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    // Lifecycle state, owned by the runtime.
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // destroy requested: no further hooks
    std::uint32_t runningRoutines_ = 0;
    std::uint32_t timedOwner_ = 0;  // the timed calls' record of this component, 1-based; 0: none
    std::vector<Op> ops_;
    std::vector<Connection> owned_;
};

// Base for every concrete component: Behaviour<GameManager> gives cloning and the type name.
// An intermediate base is named as the second parameter: Behaviour<Text, Widget>.
namespace internal {
std::string Demangle(const char* mangled);

inline constexpr std::uint8_t kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4,
                              kCollisionStayHook = 8, kTriggerStayHook = 16,
                              kAllPasses = kFixedUpdatePass | kUpdatePass | kLateUpdatePass | kCollisionStayHook |
                                           kTriggerStayHook;

// Whether T, or a base between it and Component, overrides the hook: `&T::Update` then names that
// class's member rather than Component's. A hook declared non-public below Component cannot be
// named from here, which also means someone declared it: counted as overridden.
using HookFn = void (Component::*)();
template <typename T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), HookFn>;
    return true;
}
template <typename T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), HookFn>;
    return true;
}
template <typename T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), HookFn>;
    return true;
}

template <typename T>
constexpr bool OverridesOnCollisionStay() {
    if constexpr (requires { &T::OnCollisionStay; })
        return !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
    return true;
}
template <typename T>
constexpr bool OverridesOnTriggerStay() {
    if constexpr (requires { &T::OnTriggerStay; })
        return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    return true;
}

template <typename T>
constexpr std::uint8_t PassesOf() {
    return (OverridesFixedUpdate<T>() ? kFixedUpdatePass : 0) | (OverridesUpdate<T>() ? kUpdatePass : 0) |
           (OverridesLateUpdate<T>() ? kLateUpdatePass : 0) |
           (OverridesOnCollisionStay<T>() ? kCollisionStayHook : 0) |
           (OverridesOnTriggerStay<T>() ? kTriggerStayHook : 0);
}
}  // namespace internal

template <typename Derived, typename Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::string_view TypeName() const override {
        static const std::string name = internal::Demangle(typeid(Derived).name());
        return name;
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

private:
    std::uint8_t Passes() const override {
        // A class derived from Derived without a Behaviour of its own may override hooks that
        // Derived does not: only the most derived class's own answer is trusted.
        if (typeid(*this) != typeid(Derived)) return internal::kAllPasses;
        return internal::PassesOf<Derived>();
    }
};

// A member that a clone does not copy: the clone starts with a default value (live handles, caches).
template <typename T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) : value{} {}
    Transient& operator=(const Transient&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

// ---- template detail ------------------------------------------------------------------------------

namespace internal {
bool ParseIntArg(std::string_view text, int& out);
bool ParseFloatArg(std::string_view text, float& out);
bool ParseBoolArg(std::string_view text, bool& out);
void LogBadArgument(const Component& c, std::string_view op, std::string_view arg);
}  // namespace internal

template <typename T, typename F>
void Component::AddOp(std::string name, F fn, Thunk thunk) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(sizeof(F) <= sizeof(Op::fn));
    Op op{std::move(name), thunk, {}};
    std::memcpy(op.fn, &fn, sizeof(F));
    for (auto& existing : ops_) {
        if (existing.name == op.name) {
            existing = op;
            return;
        }
    }
    ops_.push_back(op);
}

template <typename T>
void Component::Operation(std::string name, void (T::*fn)()) {
    using F = void (T::*)();
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view) {
        F f;
        std::memcpy(&f, p, sizeof f);
        (static_cast<T&>(c).*f)();
    });
}
template <typename T>
void Component::Operation(std::string name, void (T::*fn)(std::string_view)) {
    using F = void (T::*)(std::string_view);
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view a) {
        F f;
        std::memcpy(&f, p, sizeof f);
        (static_cast<T&>(c).*f)(a);
    });
}
template <typename T>
void Component::Operation(std::string name, void (T::*fn)(const std::string&)) {
    using F = void (T::*)(const std::string&);
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view a) {
        F f;
        std::memcpy(&f, p, sizeof f);
        (static_cast<T&>(c).*f)(std::string(a));
    });
}
template <typename T>
void Component::Operation(std::string name, void (T::*fn)(int)) {
    using F = void (T::*)(int);
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view a) {
        F f;
        std::memcpy(&f, p, sizeof f);
        int v = 0;
        if (!a.empty() && !internal::ParseIntArg(a, v)) return internal::LogBadArgument(c, "int", a);
        (static_cast<T&>(c).*f)(v);
    });
}
template <typename T>
void Component::Operation(std::string name, void (T::*fn)(float)) {
    using F = void (T::*)(float);
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view a) {
        F f;
        std::memcpy(&f, p, sizeof f);
        float v = 0;
        if (!a.empty() && !internal::ParseFloatArg(a, v)) return internal::LogBadArgument(c, "float", a);
        (static_cast<T&>(c).*f)(v);
    });
}
template <typename T>
void Component::Operation(std::string name, void (T::*fn)(bool)) {
    using F = void (T::*)(bool);
    AddOp<T>(std::move(name), fn, [](Component& c, const void* p, std::string_view a) {
        F f;
        std::memcpy(&f, p, sizeof f);
        bool v = false;
        if (!a.empty() && !internal::ParseBoolArg(a, v)) return internal::LogBadArgument(c, "bool", a);
        (static_cast<T&>(c).*f)(v);
    });
}

}  // namespace dh
