// A simple source of pointer motion: while the primary pointer is held (the first finger on a touch
// screen) it publishes the pointer axes' motion of each frame to its subscribers through the static
// event MouseMoved. Without one in the scene nothing is published.
#pragma once

#include <functional>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Signal.h"

namespace dh {

// What a subscriber of MouseMoved is called with.
using MouseMoved = std::function<void(float xMovement, float yMovement)>;

class InputManager : public Behaviour<InputManager> {
public:
    // True from the first publication on; never cleared (within a run).
    static inline ProcessStatic<bool> isMoved{false};
    static inline Signal<float, float> MouseMoved;

    float _xMovement = 0, _yMovement = 0;  // the last published motion

    InputManager() = default;
    InputManager(const InputManager&) = default;

    // Subscribing gives the connection; letting it go (or disconnecting it) unsubscribes.
    [[nodiscard]] static Connection Subscribe(dh::MouseMoved subscriber);

    void Update() override;
    // Publishes one motion.
    void OnMouseMoved(float xmovement, float ymovement);
};

}  // namespace dh
