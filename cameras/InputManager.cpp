// Publishing the pointer's motion.
#include "cameras/InputManager.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {

// The type is written with dh:: because the static event MouseMoved hides the alias of the same
// name inside the class.
Connection InputManager::Subscribe(dh::MouseMoved subscriber) { return MouseMoved.Connect(std::move(subscriber)); }

void InputManager::Update() {
    const Input& in = CurrentInput();
    // With no pointer held, subscribers hear nothing and the fields keep the last published
    // motion.
    if (!in.primaryPointerHeld()) return;
    _xMovement = in.GetAxis("Mouse X");
    _yMovement = in.GetAxis("Mouse Y");
    OnMouseMoved(_xMovement, _yMovement);
}

void InputManager::OnMouseMoved(float xmovement, float ymovement) {
    isMoved = true;
    if (MouseMoved) MouseMoved.Emit(xmovement, ymovement);
    Log("move mouse::", isMoved.get());
}

}  // namespace dh
