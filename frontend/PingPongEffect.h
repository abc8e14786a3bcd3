// Makes an element pulse between about 90 % and 100 % of its size for as long as it exists, one
// pulse every 0.7 s of game time.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class PingPongEffect : public Behaviour<PingPongEffect> {
  public:
    static constexpr float kSmall = 0.9f;
    static constexpr float kTweenTime = 0.75f;
    static constexpr float kTurnAfter = 0.35f;  // each tween is replaced before it has run out

    PingPongEffect();

    void Start() override { TweenIn(); }
    void TweenIn();
    void TweenOut();

  private:
    void Pulse(float scale, const char* next);
};

}  // namespace dh
