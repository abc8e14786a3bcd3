// Turns an object (`MParent`) about the vertical axis with horizontal swipes while swiping is on;
// its pitch and roll are 0 after such a frame.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class FirstPersonCamera : public Behaviour<FirstPersonCamera> {
public:
    Ref<GameObject> MParent;
    float speedH = 2;  // degrees of yaw per unit of the horizontal pointer axis
    float yaw = 0;
    bool Swipe = false;

    FirstPersonCamera();
    FirstPersonCamera(const FirstPersonCamera&) = default;

    void Update() override;
    void SwipeEnabler() { Swipe = true; }
    void SwipeDisable() { Swipe = false; }
};

}  // namespace dh
