// Pulsing elements.
#include "frontend/PingPongEffect.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"

namespace dh {

PingPongEffect::PingPongEffect() {
    Operation("TweenIn", &PingPongEffect::TweenIn);
    Operation("TweenOut", &PingPongEffect::TweenOut);
}

void PingPongEffect::TweenIn() {
    Pulse(kSmall, "TweenOut");
}
void PingPongEffect::TweenOut() {
    Pulse(1, "TweenIn");
}

void PingPongEffect::Pulse(float scale, const char* next) {
    // Timed calls go on while the element is hidden (its page closed); the beat goes on with them,
    // and the element takes it up again when it is shown.
    if (gameObject().activeInHierarchy())
        Tween::ScaleTo(gameObject(), TweenArgs().X(scale).Y(scale).Time(kTweenTime));
    Invoke(next, kTurnAfter);
}

}  // namespace dh
