// The scene list. The first scene holds the framework's long-lived components; the main menu must
// stay at position 1, where the ad manager opens it.
#include "content/SceneList.h"

#include "content/SoundBank.h"
#include "content/framework/FirstScene.h"
#include "content/frontend/LevelsSelectionScene.h"
#include "content/frontend/LoadingScene.h"
#include "content/frontend/MenuScene.h"
#include "content/playarea/PlayareaScene.h"

namespace dh::content {

std::vector<SceneDef> BuildSceneList(const WorldScale& world) {
    RegisterSounds();
    return {
        {"Startup", BuildFirstScene},
        {"MenuScene", BuildMenuScene},  // position 1: the ad manager opens the menu by position
        {"LoadingScene", BuildLoadingScene},
        {"LevelsSelection", BuildLevelsSelection},
        {"Playarea", [world] { BuildPlayarea(world); }},
    };
}

}  // namespace dh::content
