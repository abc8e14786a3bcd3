// The ten trucks and the ten loads of goods, as templates: what the level controller spawns.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Texture.h"

namespace dh {
class GameObject;
}

namespace dh::content {

inline constexpr int kTruckCount = 10;
inline constexpr int kPaintCount = 5;
inline constexpr int kGoodsCount = 10;

// Builds truck `index` (0 … 9) into a template's root: the root is tagged "Player" and carries the
// Rigidbody, the TruckController with its VehicleSpec, the EngineSound and the chassis colliders;
// a child tagged "CarTexture" carries the painted body's MeshRenderer; a child tagged "DriverCam"
// is the driver's eye; a child tagged "GoodsSpawnPoint" stands over the middle of the load bed,
// where the goods are spawned; the wheels are children drawn by the kit.
void BuildTruck(int index, GameObject& root);
// The five paint schemes of truck `index`, scheme 0 first (the one every truck starts with).
std::vector<std::shared_ptr<const Texture>> TruckPaints(int index);

// Builds the load of level `index` + 1 (0 … 9) into a template's root: loose bodies (crates,
// barrels, logs, eggs, …), each a Rigidbody whose colliders are tagged "Goods", laid out around the
// root so that, spawned at a truck's "GoodsSpawnPoint", they rest on its bed. `count` bodies
// instead of the load's own number (-1): the first of them, or the load again in layers on top
// (which stands well where the load is of plain bodies, such as level 1's crates; a load of bodies
// standing in others, as eggs in their trays, rests its next layer on what pokes out).
void BuildGoods(int index, GameObject& root, int count = -1);

}  // namespace dh::content
