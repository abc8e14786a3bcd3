// The play scene's views beyond the follow camera: a drag on the open road swings the follow view
// round the truck; in the driver view the same drag looks round the cab; behind the level-fail page
// a rig orbits the truck by itself (and a drag on the page's shade turns it too).
#pragma once

namespace dh {
class GameManager;
class GameObject;
}  // namespace dh

namespace dh::content {

// Builds them round the follow camera `gm.FollowCamera`, the HUD and the cockpit overlay of
// `canvas` and the fail page; call it once the pages are built.
void BuildLevelCameras(GameManager& gm, GameObject* canvas);

}  // namespace dh::content
