// The display stand of the vehicle page: a plinth under a camera and a light, and on it the ten
// trucks of the fleet as display models, one shown at a time.
#pragma once

namespace dh {
class CarSelectionHandler;
}

namespace dh::content {

// Builds the stand and fills carArray, CarMesh and Car1Textures … Car10Textures of `page`. Each
// truck's body wears the paint remembered for it.
void BuildTruckStand(CarSelectionHandler& page);

}  // namespace dh::content
