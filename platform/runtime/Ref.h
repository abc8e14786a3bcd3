// Ref<T>: a reference from a component's field to an object or component. When a template is
// cloned, every Ref that pointed into the template is pointed at the matching clone, so a cloned
// truck's component points at the cloned truck's parts, not at the template's.
#pragma once

#include <type_traits>

namespace dh {

class GameObject;
class Component;

namespace internal {
class CloneMap;
// Called by Ref's copy constructor: while a clone is in progress the copy is remembered, and pointed
// at the clone of its target once the whole tree has been copied.
void NoteRefCopy(void* slot, void (*remap)(void* slot, const CloneMap& map));
GameObject* MapObject(const CloneMap& map, GameObject* original);
Component* MapComponent(const CloneMap& map, Component* original);
}  // namespace internal

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {}  // NOLINT: implicit, a Ref is used like the pointer it holds
    Ref(const Ref& other) : p_(other.p_) { internal::NoteRefCopy(this, &Remap); }
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(T* p) {
        p_ = p;
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }  // NOLINT
    explicit operator bool() const { return p_ != nullptr; }

private:
    static void Remap(void* slot, const internal::CloneMap& map) {
        auto* self = static_cast<Ref*>(slot);
        if (!self->p_) return;
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
            self->p_ = internal::MapObject(map, self->p_);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref<T> holds a GameObject or a Component");
            self->p_ = static_cast<T*>(internal::MapComponent(map, self->p_));
        }
    }
    T* p_ = nullptr;
};

}  // namespace dh
