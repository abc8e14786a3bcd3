// Press feedback of buttons.
#include "frontend/ButtonAnimation.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"

namespace dh {

// Turns the held state into scale tweens: each frame Update compares the pointer flag with the
// shrunk flag and starts a tween only when they differ, so one hold gives one shrink and one
// restore.
ButtonAnimation::ButtonAnimation() {
    Operation("ButtonDownAnim", &ButtonAnimation::ButtonDownAnim);
    Operation("ButtonUpAnim", &ButtonAnimation::ButtonUpAnim);
}

void ButtonAnimation::Update() {
    if (_pressed && !mb_btnDown)
        ButtonDownAnim();
    else if (!_pressed && mb_btnDown)
        ButtonUpAnim();
}

void ButtonAnimation::ButtonDownAnim() {
    // Set together with the tween, so the next Update finds both flags equal and does not restart
    // it.
    mb_btnDown = true;
    Tween::ScaleTo(gameObject(), TweenArgs()
                                     .X(kPressedScale)
                                     .Y(kPressedScale)
                                     .Time(kPressTime)
                                     .Ease(effectType)
                                     .IgnoreTimeScale(true));
}

void ButtonAnimation::ButtonUpAnim() {
    mb_btnDown = false;
    Tween::ScaleTo(gameObject(), TweenArgs().X(1).Y(1).Time(0).Ease(effectType).IgnoreTimeScale(true));
}

}  // namespace dh
