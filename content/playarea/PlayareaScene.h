// The play scene "Playarea": the level controller with its templates and tables, the follow camera
// and the pages.
#pragma once

#include "content/WorldScale.h"

namespace dh::content {

// `world`: how much world the levels are built with (the game's own by default).
void BuildPlayarea(const WorldScale& world = {});

}  // namespace dh::content
