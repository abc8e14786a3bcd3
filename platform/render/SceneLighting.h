// SceneLighting: the RenderSettings of a scene, held by a component on one of its objects. A
// scene builder (or a theme template) sets them; loading another scene drops them with the old
// scene's objects, so each scene starts from its own settings or the defaults.
//
//   SceneLighting::Edit().fog = true;          // in a scene builder, or later from game code
//   SceneLighting::Edit().skybox = snowSky;
#pragma once

#include "platform/render/RenderSettings.h"
#include "platform/runtime/Component.h"

namespace dh {

class Runtime;

class SceneLighting : public Behaviour<SceneLighting> {
public:
    RenderSettings settings;

    // The lighting in force: the first enabled one on an active object of the scene being built
    // or else the active scene; failing that, the first among the objects kept across loads.
    static SceneLighting* Current(Runtime* rt = nullptr);
    // The settings in force, to change: with no SceneLighting yet, an object "SceneLighting"
    // carrying one is made in the scene being built (or the active scene).
    static RenderSettings& Edit();
    // What the host draws with: the settings in force, or the defaults.
    static const RenderSettings& Effective(Runtime* rt = nullptr);
};

}  // namespace dh
