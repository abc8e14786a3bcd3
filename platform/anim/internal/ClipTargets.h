// Finding the object a track animates, by path from the animated object. Looked up each time a
// clip is applied, so a part destroyed or re-parented mid-clip is simply not moved.
#pragma once

#include <string_view>

#include "platform/runtime/GameObject.h"

namespace dh::internal {

inline GameObject* ResolveTarget(GameObject& root, std::string_view path) {
    GameObject* target = path.empty() ? &root : root.FindChild(path);
    return target && !target->destroyRequested() ? target : nullptr;
}

// Whether the object or a parent is to be destroyed at the end of the frame: its clip's later
// events of this frame are not sent.
inline bool GoingAway(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

}  // namespace dh::internal
