// The on-screen driving controls of the play scene: steer left and right at the bottom left,
// brake and throttle at the bottom right, held by fingers, feeding the driver's controls.
#pragma once

namespace dh {
class DriverControls;
class GameObject;
}  // namespace dh

namespace dh::content {

// Builds the group of the four controls under `hud` and wires them and the group to `controls`.
GameObject* BuildDriveControls(GameObject* hud, DriverControls& controls);

}  // namespace dh::content
