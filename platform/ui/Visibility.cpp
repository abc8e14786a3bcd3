// Shown-ness of page elements.
#include "platform/ui/Visibility.h"

#include "platform/runtime/GameObject.h"

namespace dh::ui {

bool IsShown(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // A destroy marks only the object it was called on, and the tree stays until the end of the frame.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyRequested()) return false;
    return true;
}

bool AnyShown(std::span<GameObject* const> objects) {
    for (const GameObject* o : objects)
        if (o && IsShown(*o)) return true;
    return false;
}

bool AnyShown(std::initializer_list<const GameObject*> objects) {
    for (const GameObject* o : objects)
        if (o && IsShown(*o)) return true;
    return false;
}

}  // namespace dh::ui
