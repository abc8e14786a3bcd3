// The sources and listeners of a runtime's loaded scenes, for the host's mixer: enabled
// components on active objects in creation order (the active scene, then the objects kept
// across loads), as a snapshot.
#pragma once

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {

template <typename T>
std::vector<T*> ActiveAudioComponents(Runtime* rt) {
    std::vector<T*> out;
    rt = rt ? rt : Runtime::Current();
    if (!rt) return out;
    for (ObjectSet* set : rt->world().LoadedSets())
        for (auto& o : set->objects)
            for (T* c : o->GetComponents<T>())
                if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace dh::internal
