// The autopilot. Steering aims at a point a speed-dependent distance ahead; the wanted speed falls
// with the bend and the slope ahead; the pedals ease towards it rather than snapping.
#include "game/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/Route.h"
#include "platform/physics/VehicleController.h"

namespace dh {

namespace {
constexpr float kPi = 3.14159265f;

// The heading of a horizontal direction, in radians.
float Heading(Vec3 v) { return std::atan2(v.x, v.z); }

// Angle in degrees between two horizontal directions, from their headings.
float TurnBetween(float ha, float hb) {
    float d = hb - ha;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    return std::fabs(d) * 180 / kPi;
}
}  // namespace

AutopilotControls Autopilot::Steer(const VehicleController& truck, const Route& route, int& waypoint) {
    AutopilotControls c;
    const auto& pts = route.points;
    if (pts.size() < 2) {
        c.brake = 1;
        return c;
    }
    Vec3 at = truck.transform().position();
    const int n = static_cast<int>(pts.size());
    // Progress: the nearest point within a window ahead of the last one (never backwards far).
    waypoint = std::clamp(waypoint, 0, n - 1);
    int best = waypoint;
    float bestD = Distance(at, pts[static_cast<std::size_t>(waypoint)]);
    for (int i = std::max(0, waypoint - 2); i < std::min(n, waypoint + 25); ++i) {
        float d = Distance(at, pts[static_cast<std::size_t>(i)]);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    waypoint = best;

    const float speed = truck.speedKmh();
    const float lookahead = 7.0f + std::max(0.0f, speed) * 0.25f;  // metres
    int target = waypoint;
    float along = 0;
    while (target + 1 < n && along < lookahead) {
        along += Distance(pts[static_cast<std::size_t>(target)], pts[static_cast<std::size_t>(target + 1)]);
        ++target;
    }
    Vec3 aim = pts[static_cast<std::size_t>(target)];
    c.steer = std::clamp(truck.BearingTo(aim) / 25.0f, -1.0f, 1.0f);

    // The bend and the slope over the next stretch decide the wanted speed: the sideways pull in the
    // bend stays gentle enough for loose goods, and steep descents are taken slowly.
    float turned = 0, stretch = 0, descent = 0, crest = 0;
    // Each segment's heading serves two bends: it is worked out once.
    float heading = waypoint + 1 < n ? Heading(pts[static_cast<std::size_t>(waypoint + 1)] - pts[static_cast<std::size_t>(waypoint)]) : 0;
    for (int i = waypoint; i + 2 < n && stretch < 30.0f; ++i) {
        Vec3 a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>(i + 1)],
             d = pts[static_cast<std::size_t>(i + 2)];
        const float ahead = Heading(d - b);
        turned += TurnBetween(heading, ahead);
        heading = ahead;
        Vec3 seg = b - a, next = d - b;
        float run = std::sqrt(seg.x * seg.x + seg.z * seg.z);
        float nextRun = std::sqrt(next.x * next.x + next.z * next.z);
        stretch += run;
        if (run > 1e-3f && nextRun > 1e-3f) {
            descent = std::max(descent, -seg.y / run);
            // Over a crest the slope falls away: the load goes light there.
            crest = std::max(crest, (seg.y / run - next.y / nextRun) / run);
        }
    }
    float curvature = (turned * kPi / 180.0f) / std::max(stretch, 1.0f);  // radians per metre
    constexpr float kSidewaysPull = 1.3f;                                  // m/s² in a bend
    float wanted = std::sqrt(kSidewaysPull / std::max(curvature, 1e-4f)) * 3.6f;
    wanted = std::min(wanted, route.cautiousSpeedKmh);
    // Down a hill the load pushes forward under braking: the steeper, the slower.
    if (descent > 0.05f) wanted = std::min(wanted, route.cautiousSpeedKmh * std::max(0.45f, 1.0f - descent * 2.8f));
    constexpr float kCrestLift = 1.5f;  // m/s² of the load's weight given up over a crest
    if (crest > 1e-4f) wanted = std::min(wanted, std::sqrt(kCrestLift / crest) * 3.6f);
    wanted = std::max(wanted, 10.0f);
    // Coming to the end of the road: roll in slowly.
    if (waypoint >= n - 3) wanted = 8;

    float error = wanted - speed;
    if (error > 0) {
        // Gentle on the pedal: a hard pull slides the load off the back of the bed.
        c.throttle = std::clamp(error * 0.08f, 0.12f, 0.45f);
    } else if (error < -2) {
        c.brake = std::clamp(-error * 0.05f, 0.0f, 0.35f);
    }
    return c;
}

}  // namespace dh
