// Finding the components of one kind in a runtime's loaded scenes, for the host's draw and for the
// lookups of cameras, lights and lighting. Walks the objects in creation order (the active scene,
// then the objects kept across loads) and hands back a snapshot, so callers may change the scene.
#pragma once

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {

inline Runtime* RuntimeOrCurrent(Runtime* rt) { return rt ? rt : Runtime::Current(); }

// Components that take part in the frame: enabled, on objects active in the scene.
template <typename T>
std::vector<T*> ActiveComponents(Runtime* rt) {
    std::vector<T*> out;
    rt = RuntimeOrCurrent(rt);
    if (!rt) return out;
    for (ObjectSet* set : rt->world().LoadedSets())
        for (auto& o : set->objects)
            for (T* c : o->GetComponents<T>())
                if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// An object's own active flags up its tree: what "active" will mean once a scene being built takes
// over (until then the runtime marks nothing active in it).
inline bool ActiveInTree(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf() || p->destroyRequested()) return false;
    return true;
}

}  // namespace dh::internal
