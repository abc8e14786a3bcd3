// The scene list of the game, in order: position 0 is the first scene, which holds the long-lived
// objects of the framework.
#pragma once

#include <vector>

#include "platform/runtime/Runtime.h"

namespace dh::content {

std::vector<SceneDef> BuildSceneList();

}  // namespace dh::content
