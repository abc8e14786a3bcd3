// Builds a theme template: the sky and light, forests and hills beyond the road's corridor,
// dinosaurs roaming the plains with the small creatures that flee or hunt them, and the spinning
// props (a windmill, a turning sign).
#pragma once

#include "content/WorldScale.h"
#include "platform/runtime/Math.h"

namespace dh {
class GameObject;
}

namespace dh::content {

inline constexpr int kThemeCount = 3;
// 0: pine forest, 1: snowy pass, 2: dino valley. `world` sets how much dressing and how many
// creatures the theme is built with (the theme's own by default).
void BuildTheme(int theme, GameObject& root, const WorldScale& world = {});
// One of the themes' dinosaurs (`size` metres long, walking), with no body for the physics: for
// scenery, such as the menu's backdrop.
void BuildDinosaur(GameObject& root, float size, Color colour);

}  // namespace dh::content
