// The scene list of the game, in order: position 0 is the first scene, which holds the long-lived
// objects of the framework.
#pragma once

#include <vector>

#include "content/WorldScale.h"
#include "platform/runtime/Runtime.h"

namespace dh::content {

// `world`: how much world the play scene builds its levels with (the game's own by default).
std::vector<SceneDef> BuildSceneList(const WorldScale& world = {});

}  // namespace dh::content
