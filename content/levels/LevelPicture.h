// A small picture of a level for its card on the level page, drawn by the game from the level's own
// data: the road seen from above across its theme's ground, the start, the checkpoints and the
// finish. The same level gives the same picture.
#pragma once

#include <memory>

#include "content/levels/LevelSpecs.h"
#include "platform/runtime/Texture.h"

namespace dh::content {

inline constexpr int kLevelPictureWidth = 320, kLevelPictureHeight = 200;

std::shared_ptr<const Texture> LevelPicture(const LevelSpec& level);

}  // namespace dh::content
