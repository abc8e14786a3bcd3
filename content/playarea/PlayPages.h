// The pages of the play scene: the driving HUD, the resume offer, pause, level fail, level complete,
// the tutorial overlay and the cockpit overlay, wired to the level controller.
#pragma once

namespace dh {
class GameManager;
class GameObject;
class TutorialScript;
}  // namespace dh

namespace dh::content {

// Builds the canvas of the play scene and fills the page and text fields of `gm`; returns the
// canvas.
GameObject* BuildPlayPages(GameManager& gm);

}  // namespace dh::content
