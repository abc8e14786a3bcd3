// Builds a level template from its row of the level table: the ground, the road, the start, the
// checkpoints, the finish, the fail surfaces, the gates, the two opening cameras and the route.
#pragma once

#include "content/levels/LevelSpecs.h"

namespace dh {
class GameObject;
}

namespace dh::content {

void BuildLevel(const LevelSpec& level, GameObject& root);

}  // namespace dh::content
