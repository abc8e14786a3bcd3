// Slides an element in from off screen each time it is shown, from a side given by _moveMode, with a
// small pull-back at the start and an overshoot at the end.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace dh {

enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

class MoveEffectHandler : public Behaviour<MoveEffectHandler> {
  public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.5f;
    float moveDelay = 0;
    float defaultValue = 1000;  // how far from its place the element starts
    Vec3 _InitialPosition;      // the rest position (local), taken on the first showing

    void OnEnable() override;

  private:
    // Whether the rest position has been taken. A flag of its own: an element whose rest position
    // is the origin, hidden mid-slide, must not take the point it was cut off at as its rest.
    bool captured_ = false;
};

}  // namespace dh
