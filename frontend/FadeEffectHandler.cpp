// Fading pictures.
#include "frontend/FadeEffectHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widget.h"

namespace dh {

// On each enabling, puts the picture's alpha at its start value and runs a linear tween from there
// to fadeAmount. Both steps use StartValue, so the picture does not jump when the delay ends.
FadeEffectHandler::FadeEffectHandler() {
    Operation("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue);
    Operation("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}

void FadeEffectHandler::OnEnable() {
    // A fade still running from an earlier enabling would go on writing alpha against the new one.
    Tween::Stop(gameObject());
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::OnDestroy() {
    // The tween's callback holds this object's pointer, so it must not run after the object is
    // gone.
    Tween::Stop(gameObject());
}

void FadeEffectHandler::SetToDefaultValue() {
    OnUpdateProcess(StartValue());
}

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
    Tween::ValueTo(gameObject(), TweenArgs()
                                     .From(StartValue())
                                     .To(_fd_Amount)
                                     .Time(_fd_time)
                                     .Delay(_fd_delay)
                                     .Ease(Ease::Linear)
                                     .OnUpdate([this](float v) { OnUpdateProcess(v); }));
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
    if (auto* image = gameObject().GetComponent<Image>()) image->color.a = _value;
}

}  // namespace dh
