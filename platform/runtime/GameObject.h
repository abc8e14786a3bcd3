// GameObject: a named, tagged node of a scene with a transform, an active flag and components.
// An object is active in the scene when it and all its parents are active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace dh {

class GameObject;
namespace internal {
struct ObjectSet;
class RuntimeAccess;
}  // namespace internal

// Position, rotation and scale relative to the parent. World values are worked out on demand.
struct Transform {
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    // position() and rotation() from one walk up the parents: the same values, read at half the cost.
    void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
    // SetPosition(position) then SetRotation(rotation), with one walk up the parents.
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }  // world space
    void Rotate(Vec3 eulerDeg) { localRotation = localRotation * Quat::Euler(eulerDeg); }  // local axes
    void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

private:
    friend class GameObject;
    friend class internal::RuntimeAccess;
    GameObject* owner_ = nullptr;
};

class GameObject {
public:
    std::string name;
    std::string tag = "Untagged";

    // Creates an object under `parent` (in the parent's scene or template), or, with no parent, in
    // the scene being built or else the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    // Active objects only, in every loaded scene (the kept objects included).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyRequested() const { return destroyRequested_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under `newParent` (null: to the top of its scene). With worldPositionStays the
    // object keeps its place in the world.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A descendant by path of names, "Body/Door" (direct children at each step), as a scene editor's
    // transform lookup does; inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    GameObject* root();

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    // A component the object was built with: one missing is a fault of the code that built it, so
    // the program stops there, naming the object and the type.
    template <typename T>
    T& Required() const {
        if (T* t = GetComponent<T>()) return *t;
        MissingComponent(typeid(T).name());
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to this object, asked to go or removed, so that a
    // component looked up once can be kept until the number moves. The numbers come from one
    // count for all objects: no two objects ever show the same one, so an object and its number
    // name one set of components, even after the object is gone and another takes its place.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    // Calls the named operation on every component of this object that has one.
    // Returns false (and logs an error) when none has it.
    bool SendMessage(std::string_view operation, std::string_view argument = {});

    // The name of the scene the object is in ("" for a template's objects).
    std::string_view sceneName() const;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

private:
    friend class internal::RuntimeAccess;
    friend struct internal::ObjectSet;
    GameObject();
    void Attach(std::unique_ptr<Component> c);
    static bool IsGone(const Component& c);
    [[noreturn]] void MissingComponent(const char* type) const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    internal::ObjectSet* set_ = nullptr;  // the scene or template that owns this object
    std::uint64_t id_ = 0;
    std::uint64_t componentsVersion_ = NextComponentsVersion();
    static std::uint64_t NextComponentsVersion();
};

inline Transform& Component::transform() const { return gameObject_->transform(); }

// Clones an object tree with its components and their fields (Ref fields into the tree are pointed
// at the clones). The clone goes under `parent`, or to the top of the active scene, and wakes if
// active. The original may be a template's object or a live one.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

// Removes the object with its children at the end of the frame (or after `delaySeconds` of scaled
// time). Safe from inside the object's own hooks and during any pass; a second call does nothing.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);

// Keeps a top-level object (or the top of the given object's tree) across scene loads.
void KeepAcrossLoads(GameObject* object);

// A set of objects outside every scene, to be cloned with Instantiate: their components get no hooks.
class Template {
public:
    explicit Template(std::string rootName);
    // A template whose objects `build` makes under the root the first time they are needed: when
    // root() is asked for, or when the root (from cloneSource()) is first cloned. A program that
    // holds many templates and plays few pays only for those it plays.
    Template(std::string rootName, std::function<void(GameObject& root)> build);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    // The root with everything under it.
    GameObject& root() const;
    // The root for Instantiate, with its objects perhaps still to be made (cloning makes them).
    GameObject& cloneSource() const { return *root_; }

private:
    std::unique_ptr<internal::ObjectSet> set_;
    GameObject* root_;
};

}  // namespace dh
