// A truck's model from its row in the fleet's table: the layout its dimensions give, the painted
// body with its trim as one mesh, the wheels' meshes by tread, the materials they are drawn with.
// Meshes, materials and textures only; TruckBuilder assembles them with the colliders and the
// running gear into a template.
//
// Lengths are metres in the truck's ground frame (see TruckTable.h); meshes land in the root's
// frame, kRootHeight lower.
#pragma once

#include <cstddef>
#include <memory>

#include "content/vehicles/TruckTable.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace dh::content::fleet {

// Where the row's parts fall along the truck, in the ground frame.
struct Layout {
    float cabFront, cabRear;    // z
    float deckFront, deckRear;  // z
    float deckBottom;
    float frameTop;  // chassis rails' top
    float rearAxleMin, rearAxleMax;
};
Layout LayoutOf(const TruckRow& r);

// Nothing of the body reaches lower than this: the road's walls are 0.7 m high, and a truck that
// clips one in a bend should ride a wheel up on it rather than jam its nose against it.
inline constexpr float kBodyClearance = 0.74f;

// A bonnet between the front wheels starts above the walls; one as wide as the wheels (a
// monster's) sits on top of them, at the cab's floor.
float BonnetBottom(const TruckRow& r);

// The body: cab, bonnet, load bed, chassis rails and the row's extras; the paint in submesh 0 and
// the trim (glass, lamps, chrome, frame, wood) in submesh 1.
Mesh BodyMesh(const TruckRow& r, const Layout& l);
// The wheel of one axle, along X: tyre, rim and hub, its tread by the axle's size and the row.
std::shared_ptr<const Mesh> AxleWheelMesh(const TruckRow& r, std::size_t axle);

// The body's paint (truck `index`'s first scheme), its own for each truck made; the trim and the
// wheels share one material each over the fleet.
std::shared_ptr<Material> PaintMaterial(int index);
std::shared_ptr<Material> TrimMaterial();
std::shared_ptr<Material> WheelMaterial();

}  // namespace dh::content::fleet
