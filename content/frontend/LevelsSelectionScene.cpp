// Vehicle and level selection. The two handlers sit on objects of their own rather than on their
// pages, so showing a page again does not repeat the vehicle page's report to the ad manager and
// hiding a page does not stop its handler.
#include "content/frontend/LevelsSelectionScene.h"

#include "content/frontend/LevelPage.h"
#include "content/frontend/TruckStand.h"
#include "content/frontend/VehiclePage.h"
#include "content/ui/UiKit.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/TruckPanelSync.h"

namespace dh::content {

void BuildLevelsSelection() {
    GameObject* cars = GameObject::Create("CarSelectionHandler");
    auto& carPage = cars->AddComponent<CarSelectionHandler>();
    auto& sync = cars->AddComponent<TruckPanelSync>();
    sync.handler = &carPage;
    GameObject* levels = GameObject::Create("LevelSelectionHandler");
    auto& levelPage = levels->AddComponent<LevelSelectionHandler>();

    BuildTruckStand(carPage);
    GameObject* canvas = ui::Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
    GameObject* vehiclePage = BuildVehiclePage(canvas, carPage, sync);
    GameObject* levelPageObject = BuildLevelPage(canvas, levelPage);
    carPage.LevelSelectionPage = levelPageObject;
    levelPage.CarSelectionPage = vehiclePage;
}

}  // namespace dh::content
