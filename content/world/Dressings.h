// The looks of the landscape: the forest (summer) and snow (winter) materials of the ground, cliffs,
// road, road walls and trees, and the two skies. Made once and shared by every level.
#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Skybox.h"

namespace dh::content {

struct Dressing {
    std::shared_ptr<Material> ground, cliff, road, wall, trees;
};

const Dressing& SummerDressing();
const Dressing& WinterDressing();
std::shared_ptr<const Skybox> ForestSky();
std::shared_ptr<const Skybox> SnowSky();

}  // namespace dh::content
