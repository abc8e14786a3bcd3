/*
 * Both motions first put the object in its resting pose and then tween from an offset back to it,
 * so a reopened pop-up ends in the right place.
 */
#include "ads/PopUpMotion.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"

namespace dh::popup {

void SlideIn(GameObject* panel) {
    if (!panel) return;
    panel->transform().localPosition = {0, 0, 0};
    Tween::MoveFrom(*panel, TweenArgs().Y(1000).Time(0.4f).IsLocal(true).Ease(Ease::Spring));
}

void GrowIn(GameObject* button) {
    if (!button) return;
    Tween::Stop(*button);
    button->transform().localScale = {1, 1, 1};
    Tween::ScaleFrom(*button, TweenArgs().X(0).Y(0).Time(0.5f).Delay(2.5f).Ease(Ease::Spring));
}

}  // namespace dh::popup
