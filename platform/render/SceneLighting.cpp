// Finding (or making) the scene's lighting.
#include "platform/render/SceneLighting.h"

#include "platform/render/internal/SceneWalk.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace dh {
namespace {
// Picks the lighting in force by scanning objects for an enabled component, the creation target
// before the kept objects. Reading falls back to shared defaults, while editing creates a
// component when none is found, so only editing can change the scene.
SceneLighting* FirstIn(internal::ObjectSet& set) {
    for (auto& o : set.objects) {
        if (!internal::ActiveInTree(*o)) continue;
        for (SceneLighting* l : o->GetComponents<SceneLighting>())
            if (l->enabled()) return l;
    }
    return nullptr;
}
}  // namespace

SceneLighting* SceneLighting::Current(Runtime* rt) {
    rt = internal::RuntimeOrCurrent(rt);
    if (!rt) return nullptr;
    // The scene being built counts as the scene: its builder's settings are the ones to edit.
    internal::World& world = rt->world();
    if (SceneLighting* l = FirstIn(world.CreationTarget())) return l;
    return FirstIn(world.kept());
}

RenderSettings& SceneLighting::Edit() {
    if (SceneLighting* l = Current()) return l->settings;
    if (!Runtime::Current()) {
        static RenderSettings scratch;
        LogError("SceneLighting::Edit with no runtime: the change goes nowhere");
        // Cleared on each such call, so changes made through an earlier reference don't carry
        // over.
        scratch = {};
        return scratch;
    }
    // The reference points into the component, so it must not be held beyond that component's
    // life.
    return GameObject::Create("SceneLighting")->AddComponent<SceneLighting>().settings;
}

const RenderSettings& SceneLighting::Effective(Runtime* rt) {
    static const RenderSettings defaults;
    const SceneLighting* l = Current(rt);
    return l ? l->settings : defaults;
}

}  // namespace dh
