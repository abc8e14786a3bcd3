// Which page element a pointer lands on: what a host asks before it turns a click into a press.
#pragma once

#include "platform/runtime/Math.h"

namespace dh {
class GameObject;

namespace ui {
// The object of the front-most widget under `pointer` (canvas pixels), or null. Only shown objects
// with enabled widgets that are raycast targets count. Front-most is last drawn (PageStack.h): a
// shown page in front of what was opened before it, and else a later sibling in front of an earlier
// one and a child in front of its parent; top-level objects are drawn in the order they were made,
// the active scene's first and then the objects kept across loads.
//
// On an object with an image, the images decide, so a shaped button (an image with an alpha
// threshold beside a Button) is hit where its picture is, not over its whole rectangle.
//
// The object hit may be a label or an icon inside the button: the press goes to the first Button on
// it or its parents.
GameObject* Raycast(Vec2 pointer);
}  // namespace ui

}  // namespace dh
