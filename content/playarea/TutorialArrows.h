// The tutorial's arrows: one per step, each drawn as an arrow pointing at the control its step
// explains (the steering, throttle and brake controls, the clock, pause, the camera button).
#pragma once

namespace dh {
class GameObject;
class TutorialScript;
}  // namespace dh

namespace dh::content {

// Builds the six arrows under the tutorial overlay, hidden, as the tutorial's `Arrows`.
void BuildTutorialArrows(GameObject* overlay, TutorialScript& tutorial);

}  // namespace dh::content
