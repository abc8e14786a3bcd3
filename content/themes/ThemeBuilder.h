// Builds a theme template: the sky and light, forests and hills beyond the road's corridor,
// dinosaurs roaming the plains with the small creatures that flee or hunt them, and the spinning
// props (a windmill, a turning sign).
#pragma once

namespace dh {
class GameObject;
}

namespace dh::content {

inline constexpr int kThemeCount = 3;
// 0: pine forest, 1: snowy pass, 2: dino valley.
void BuildTheme(int theme, GameObject& root);

}  // namespace dh::content
