// Play scene. The level itself (theme, road, truck, goods) is made by the level controller when it
// starts, from the templates it is given here.
#include "content/playarea/PlayareaScene.h"

#include "content/Catalog.h"
#include "content/levels/LevelSpecs.h"
#include "content/playarea/DriveControls.h"
#include "content/playarea/LevelCameras.h"
#include "content/playarea/PlayPages.h"
#include "game/DriverControls.h"
#include "game/GameManager.h"
#include "game/TruckFollowCamera.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"

namespace dh::content {

void BuildPlayarea(const WorldScale& world) {
    const Catalog& catalog = GetCatalog(world);
    GameObject* controller = GameObject::Create("GameManager");
    auto& gm = controller->AddComponent<GameManager>();
    for (auto& t : catalog.trucks) gm.playerCars.push_back(&t->cloneSource());
    for (auto& t : catalog.themes) gm.Themes.push_back(&t->cloneSource());
    for (auto& t : catalog.levels) gm.Levels.push_back(&t->cloneSource());
    for (auto& t : catalog.goods) gm.GoodsObj.push_back(&t->cloneSource());
    GameManager::Textures* paints[] = {&gm.Car1Texture, &gm.Car2Texture, &gm.Car3Texture, &gm.Car4Texture,
                                       &gm.Car5Texture, &gm.Car6Texture, &gm.Car7Texture, &gm.Car8Texture,
                                       &gm.Car9Texture, &gm.Car10Texture};
    for (std::size_t i = 0; i < catalog.paints.size() && i < 10; ++i) *paints[i] = catalog.paints[i];
    gm.ScoreArray = ScoreTable();
    for (const LevelSpec& level : Levels()) gm.LevelTime.push_back(level.levelTime);

    // The follow camera is off until the opening sequence ends.
    GameObject* camera = GameObject::Create("FollowCamera");
    camera->transform().localPosition = {0, 6, -10};
    camera->AddComponent<Camera>().depth = 0;
    camera->AddComponent<TruckFollowCamera>();
    camera->AddComponent<AudioListener>();
    camera->SetActive(false);
    gm.FollowCamera = camera;

    GameObject* canvas = BuildPlayPages(gm);
    // The driver's devices, and the on-screen controls in the HUD, under every page.
    auto& driver = controller->AddComponent<DriverControls>();
    BuildDriveControls(canvas->FindChild("HUD"), driver);
    BuildLevelCameras(gm, canvas);
}

}  // namespace dh::content
