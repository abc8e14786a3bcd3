// The display stand of the vehicle page: a plinth under a camera and a light, and on it the ten
// trucks of the fleet as display models, one shown at a time.
#pragma once

namespace dh {
class CarSelectionHandler;
class GameObject;
}

namespace dh::content {

// Builds the stand and fills carArray, CarMesh and Car1Textures … Car10Textures of `page`. Each
// truck's body wears the paint remembered for it.
void BuildTruckStand(CarSelectionHandler& page);
// The display model of truck `index` (its look without its workings) under `parent`, standing on
// its wheels at the parent's origin and wearing paint scheme `paint`.
GameObject* BuildDisplayTruck(int index, int paint, GameObject* parent);

}  // namespace dh::content
