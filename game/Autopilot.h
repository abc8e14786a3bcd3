// A careful driver that follows the level's route: it steers at a point ahead on the road and keeps
// a speed that lets the goods ride — slower into bends and over crests, gentle on the pedals.
#pragma once

namespace dh {

class Route;
class VehicleController;

struct AutopilotControls {
    float throttle = 0, brake = 0, steer = 0;
};

namespace Autopilot {
// The controls for this step. `waypoint` is the driver's progress along the route, kept between
// calls (start at 0).
AutopilotControls Steer(const VehicleController& truck, const Route& route, int& waypoint);
}

}  // namespace dh
