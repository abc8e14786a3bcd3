// Fades an image in or out each time it is shown: its opacity runs linearly from transparent
// (FadeIn) or opaque (fadeOut) to fadeAmount.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

class FadeEffectHandler : public Behaviour<FadeEffectHandler> {
  public:
    eFADE_MODE _fademode = eFADE_MODE::FadeIn;
    float fadeAmount = 1;  // final opacity
    float fadeTime = 0.5f;
    float fadeDelay = 0;

    FadeEffectHandler();

    void OnEnable() override;
    // The fade calls back into this component: it ends with it.
    void OnDestroy() override;

    void SetToDefaultValue();
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    // Each step of the fade: the image keeps its colour and takes `_value` as its opacity.
    void OnUpdateProcess(float _value);

  private:
    float StartValue() const { return _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f; }
};

}  // namespace dh
