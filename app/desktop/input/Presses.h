// Presses as a player makes them: a click or a tap on a button, or a key bound to a named button.
// Each is what a script's `press` does: pointer down and up on the button's object, then its click.
#pragma once

#include <string_view>

#include "platform/runtime/Math.h"

namespace dh {
class Button;
class GameObject;
class Runtime;
}  // namespace dh

namespace dh::desktop {

// What a pointer at `canvas` lands on: the front-most page element there, or the nearest object
// above it that has a Button (a label or an icon inside a button presses the button). Null: nothing.
GameObject* PointerTarget(Vec2 canvas);
// The Button on the object, when there is one.
Button* ButtonOf(GameObject* object);

// Pointer down, up, then click on the button's object. False when it cannot be pressed now.
bool Press(GameObject& object);
// Presses the active, interactable button named `name` that no page in front covers, if there is one.
bool PressNamed(Runtime& rt, std::string_view name);

// Whether `object` is still one of the runtime's objects (a page may have gone since it was held).
bool StillThere(Runtime& rt, const GameObject* object);

}  // namespace dh::desktop
