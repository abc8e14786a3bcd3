// Building blocks shared by the front-end scenes: buttons that shrink while held, round buttons
// pressed only on their disc, the coin box, sliding pop-up panels and fading pictures.
#pragma once

#include <string>

#include "content/ui/UiKit.h"
#include "frontend/MoveEffectHandler.h"

namespace dh::content::front {

// A NamedButton that shrinks while held.
Button& PressButton(const std::string& name, GameObject* parent, const ui::Place& place, Component& handler,
                    const std::string& operation, const std::string& caption,
                    Color color = ui::palette::kButton);
// A button bound to `operation` with `argument`, shrinking while held.
Button& ArgButton(const std::string& name, GameObject* parent, const ui::Place& place, Component& handler,
                  const std::string& operation, const std::string& argument, const std::string& caption,
                  Color color = ui::palette::kButton);
// A round PressButton that takes presses only on its disc.
Button& RoundButton(const std::string& name, GameObject* parent, const ui::Place& place, Component& handler,
                    const std::string& operation, const std::string& caption,
                    Color color = ui::palette::kButton);
// A round button with only an icon, bound to `operation` with `argument` (empty: the button's own
// name is not passed). On a dark plate (palette::kPlate) it reads over any 3D view.
Button& IconButton(const std::string& name, GameObject* parent, const ui::Place& place, Component& handler,
                   const std::string& operation, const std::string& argument, ui::Icon icon,
                   Color color = ui::palette::kPlate);
// A coin box with the balance text named `textName` (the coin's picture, then the balance); returns
// the text. The box shakes when told (ShakeEffect).
Text& CoinBox(GameObject* parent, const ui::Place& place, const std::string& textName);
// Makes `panel` slide in from `from` each time it is shown.
void SlideIn(GameObject* panel, eMOVE_MODE from, float time = 0.45f, float delay = 0);
// Makes the picture on `object` fade in each time it is shown.
void FadeIn(GameObject* object, float time, float delay = 0, float amount = 1);

}  // namespace dh::content::front
