// The vehicle page's view of the stand: an orbit rig round the truck, turned by a drag that begins on
// the touch area over the truck in the middle of the screen (a drag that begins on a button does
// not turn it).
#pragma once

namespace dh {
class GameObject;
}

namespace dh::content {

// The rig with the stand's camera, looking at the truck from the front left.
void BuildStandRig();
// The touch area, under `page` and behind every control on it: call it before the page's controls.
void BuildStandTouchArea(GameObject* page);

}  // namespace dh::content
