// Side-to-side shake on a value tween.
#include "frontend/ShakeEffect.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"

namespace dh {

ShakeEffect::ShakeEffect() { Operation("Shake", &ShakeEffect::Shake); }

void ShakeEffect::Shake() {
    if (!gameObject().activeInHierarchy()) return;
    // Settling first puts x back at rest; otherwise the next line would record a mid-swing x as
    // the rest position and repeated shakes would drift.
    if (*shaking_) Settle();
    *restX_ = transform().localPosition.x;
    *shaking_ = true;
    Tween::ValueTo(gameObject(), TweenArgs()
                                     .From(1)
                                     .To(0)
                                     .Time(kTime)
                                     .Ease(Ease::Linear)
                                     .IgnoreTimeScale(true)
                                     .OnUpdate([this](float left) {
                                         // `left` falls from 1 to 0, giving four full swings that
                                         // shrink: at 0.9375 the phase is a quarter turn and the
                                         // offset is 26 * 0.9375, about 24.4; at 0 the offset is
                                         // 0.
                                         const float phase = (1 - left) * kSwings * 2 * std::numbers::pi_v<float>;
                                         transform().localPosition.x = *restX_ + kAmplitude * left * std::sin(phase);
                                         if (left <= 0) *shaking_ = false;
                                     }));
}

void ShakeEffect::Settle() {
    // Stopped before x is restored, so no later step of the tween can move it again.
    Tween::Stop(gameObject());
    transform().localPosition.x = *restX_;
    *shaking_ = false;
}

void ShakeEffect::OnDisable() {
    // A page that goes mid-shake comes back with the element where it rests.
    if (*shaking_) Settle();
}

}  // namespace dh
