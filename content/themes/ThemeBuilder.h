// Builds a theme template: the sky and light, forests and hills beyond the road's corridor,
// dinosaurs roaming the plains with the small creatures that flee or hunt them, and the spinning
// props (a windmill, a turning sign).
#pragma once

#include "platform/runtime/Math.h"

namespace dh {
class GameObject;
}

namespace dh::content {

inline constexpr int kThemeCount = 3;
// 0: pine forest, 1: snowy pass, 2: dino valley.
void BuildTheme(int theme, GameObject& root);
// One of the themes' dinosaurs (`size` metres long, walking), with no body for the physics: for
// scenery, such as the menu's backdrop.
void BuildDinosaur(GameObject& root, float size, Color colour);

}  // namespace dh::content
