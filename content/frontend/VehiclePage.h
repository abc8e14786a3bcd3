// The vehicle page of "LevelsSelection" and its video pop-up, wired to CarSelectionHandler.
#pragma once

#include <vector>

namespace dh {
class GameObject;
class CarSelectionHandler;
class TruckPanelSync;
}  // namespace dh

namespace dh::content {

// Coins each truck costs, truck 0 first; it rises truck by truck and the first truck is free.
const std::vector<int>& TruckPrices();

// Builds the page under `canvas` and fills the page fields of `page`; the display trucks must be
// in `page` already (their paints become the page's paint icons).
GameObject* BuildVehiclePage(GameObject* canvas, CarSelectionHandler& page, TruckPanelSync& sync);

}  // namespace dh::content
