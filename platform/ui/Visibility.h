// Whether a page element is on screen as far as the page model goes: active together with every
// parent, and not on its way out. Pages ask it of their pop-ups ("is any dialog open?").
#pragma once

#include <initializer_list>
#include <span>

namespace dh {
class GameObject;

namespace ui {
// Active in the scene (so every parent is active too) and neither it nor a parent is being destroyed.
bool IsShown(const GameObject& object);
// Whether any of the objects is shown; null entries count as not shown.
bool AnyShown(std::span<GameObject* const> objects);
bool AnyShown(std::initializer_list<const GameObject*> objects);
}  // namespace ui

}  // namespace dh
