// The driver's view from inside the cab: what the driver view draws instead of the body (whose
// outer shell and glass would stand between the eye and the road) — the dashboard with its gauges,
// the pillars and the roof round a clear windscreen, the doors, the back wall, the passenger seat
// and, on a bonneted truck, the bonnet ahead; and the steering wheel, its own part so that it can
// turn. All of it lies inside the body, so from outside the truck nothing of it shows.
//
// Lengths are metres in the truck's ground frame; meshes land in the root's frame, kRootHeight
// lower, like the body's.
#pragma once

#include "content/vehicles/TruckModel.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Math.h"

namespace dh::content::fleet {

// The renderer layer of the body: the driver view leaves it out and sees the cab's inside instead.
inline constexpr int kBodyLayer = 8;

// The driver's eye in the cab, far enough behind the windscreen for the wheel and the dashboard to
// show in front of it with the road beyond.
Vec3 DriverEye(const TruckRow& r, const Layout& l);
// The cab's inside, the paint in submesh 0 and the trim in submesh 1 (the body's materials).
Mesh CabInteriorMesh(const TruckRow& r, const Layout& l);
// The steering wheel round its own centre, its rim in the XY plane (it faces +Z before it is set
// in place), and where that centre is and how it leans.
Mesh SteeringWheelMesh();
Vec3 SteeringWheelCentre(const TruckRow& r, const Layout& l);
// Degrees the wheel leans from upright, its top away from the driver, as a truck's wheel does.
inline constexpr float kSteeringWheelLean = 25;

}  // namespace dh::content::fleet
