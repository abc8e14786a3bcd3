// The level page of "LevelsSelection", wired to LevelSelectionHandler.
#pragma once

namespace dh {
class GameObject;
class LevelSelectionHandler;
}  // namespace dh

namespace dh::content {

// Builds the page under `canvas` (hidden: the scene opens on the vehicle page) and fills the page
// fields of `handler`.
GameObject* BuildLevelPage(GameObject* canvas, LevelSelectionHandler& handler);

}  // namespace dh::content
