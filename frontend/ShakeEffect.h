// Shakes an element from side to side for a moment: the page's way of saying "no" (a purchase the
// coins do not cover, a level still locked). It runs on real time, so it shakes on a paused page
// too, and ends where the element rests.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace dh {

class ShakeEffect : public Behaviour<ShakeEffect> {
  public:
    static constexpr float kTime = 0.45f;
    static constexpr float kAmplitude = 26;  // canvas pixels at the start, dying away
    static constexpr float kSwings = 4;

    ShakeEffect();

    // Starts a shake; one still running starts again from the rest position.
    void Shake();
    bool shaking() const { return *shaking_; }

  private:
    void OnDisable() override;
    void Settle();

    Transient<bool> shaking_;
    Transient<float> restX_;
};

}  // namespace dh
