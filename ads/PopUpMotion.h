// How the advertising layer's pop-ups move when they open: the panel drops in from 1000 units above
// its place, and a close button stays invisible for 2.5 s before it grows to full size.
#pragma once

namespace dh {
class GameObject;

namespace popup {
// Puts `panel` at its place and starts the drop-in (a null panel is skipped).
void SlideIn(GameObject* panel);
// Stops any tween on `button`, gives it its full size and starts the delayed grow-in.
void GrowIn(GameObject* button);
}  // namespace popup

}  // namespace dh
