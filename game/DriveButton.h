// An on-screen driving control held by a finger (steer left or right, throttle, brake): held from a
// finger going down on it until every finger on it has lifted. The driver's controls read it.
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class DriveButton : public Behaviour<DriveButton> {
public:
    DriveButton() = default;
    DriveButton(const DriveButton&) : Behaviour() {}  // a copy is not held

    bool held() const { return fingers_ > 0; }

    void OnPointerDown(const PointerEvent&) override { ++fingers_; }
    void OnPointerUp(const PointerEvent&) override {
        if (fingers_ > 0) --fingers_;
    }
    // A control that goes from the screen lets go: no finger can lift from it any more.
    void OnDisable() override { fingers_ = 0; }

private:
    int fingers_ = 0;
};

}  // namespace dh
