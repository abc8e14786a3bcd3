// The scene list. The first scene holds the object that the framework's long-lived components
// will live on; the game's own scenes join the list as they are built.
#include "content/SceneList.h"

#include "content/SoundBank.h"
#include "content/frontend/LevelsSelectionScene.h"
#include "content/frontend/LoadingScene.h"
#include "content/frontend/MenuScene.h"
#include "content/playarea/PlayareaScene.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/KeepAlive.h"

namespace dh::content {

namespace {
void BuildFirstScene() {
    GameObject* framework = GameObject::Create("Framework");
    framework->AddComponent<KeepAlive>();
}
}  // namespace

std::vector<SceneDef> BuildSceneList() {
    RegisterSounds();
    return {
        {"Startup", BuildFirstScene},
        {"MenuScene", BuildMenuScene},  // position 1: the ad manager opens the menu by position
        {"LoadingScene", BuildLoadingScene},
        {"LevelsSelection", BuildLevelsSelection},
        {"Playarea", BuildPlayarea},
    };
}

}  // namespace dh::content
