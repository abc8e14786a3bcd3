// Shrinks a button to 90 % while a pointer holds it and restores it at once on release, on real
// time, so it also answers on a paused page.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/tween/Ease.h"

namespace dh {

class ButtonAnimation : public Behaviour<ButtonAnimation> {
  public:
    Ease effectType = Ease::Linear;
    bool _pressed = false;    // a pointer is down on the element
    bool mb_btnDown = false;  // the element is shrunk

    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressTime = 0.1f;

    ButtonAnimation();

    void OnPointerDown(const PointerEvent&) override { _pressed = true; }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    // A button hidden while held never hears its release: it is let go, so that it comes back full
    // size when shown again.
    void OnDisable() override { _pressed = false; }
    void Update() override;

    void ButtonDownAnim();
    void ButtonUpAnim();
};

}  // namespace dh
