// The area's flags. Its presses come from the pages' event step, which runs before the frame's
// updates: a touch that begins on the area finds it pressed in that touch's first frame.
#include "cameras/TouchRegion.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"

namespace dh {

void TouchRegion::Awake() { ClaimSingleton(Instance, *this); }

void TouchRegion::OnPointerDown(const PointerEvent&) {
    ControlsPressed = true;
    Log("Controls Pressed::", ControlsPressed);
}

void TouchRegion::OnPointerUp(const PointerEvent&) {
    ControlsPressed = false;
    ControlsReleased = true;
}

void TouchRegion::Update() {
    if (CurrentInput().touchCount() <= 1) ControlsReleased = false;
}

}  // namespace dh
