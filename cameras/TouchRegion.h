// A screen area that a camera drag must begin on: pressed from a pointer going down on it until it
// is released, so that touches on the other controls do not turn the camera. Carried by a page
// element (its widget is the area).
#pragma once

#include "platform/runtime/GameObject.h"

namespace dh {

class TouchRegion : public Behaviour<TouchRegion> {
public:
    static inline TouchRegion* Instance = nullptr;

    bool ControlsPressed = false;
    // Set when the pointer is released; cleared by the area itself on the first frame with at most
    // one touch on screen.
    bool ControlsReleased = false;

    TouchRegion() = default;
    TouchRegion(const TouchRegion&) = default;

    void Awake() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void Update() override;
};

}  // namespace dh
