// The cab's inside, placed round the driver's eye: the dashboard's top falls about 20° below a
// level gaze, the wheel's rim from about 14°, and the road shows over them from a few metres on.
#include "content/vehicles/CabInterior.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/render/MeshMerge.h"
#include "platform/render/Primitives.h"

namespace dh::content::fleet {

namespace {

constexpr Color kDash{0.16f, 0.16f, 0.18f, 1};
constexpr Color kDashTop{0.10f, 0.10f, 0.11f, 1};
constexpr Color kGaugeFace{0.05f, 0.06f, 0.07f, 1};
constexpr Color kGaugeRim{0.75f, 0.77f, 0.8f, 1};
constexpr Color kNeedle{1.0f, 0.45f, 0.1f, 1};
constexpr Color kPanel{0.34f, 0.34f, 0.36f, 1};
constexpr Color kHeadliner{0.62f, 0.6f, 0.56f, 1};
constexpr Color kSeat{0.22f, 0.2f, 0.19f, 1};
constexpr Color kWheel{0.07f, 0.07f, 0.08f, 1};
constexpr Color kHub{0.3f, 0.3f, 0.32f, 1};
constexpr int kPaintSlot = 0, kTrimSlot = 1;

const std::shared_ptr<const Mesh>& UnitBox() {
    static const auto m = Share(Primitives::Box({1, 1, 1}));
    return m;
}
const std::shared_ptr<const Mesh>& UnitDisc() {
    static const auto m = Share(Primitives::Cylinder(0.5f, 1, 20));
    return m;
}

class Parts {
public:
    void Box(Vec3 size, Vec3 centre, std::optional<Color> c, Vec3 turn = {}) {
        MeshPart p(UnitBox());
        p.At(Lower(centre)).Turn(turn).Scaled(size).Slot(c ? kTrimSlot : kPaintSlot);
        if (c) p.Tint(*c);
        parts_.push_back(std::move(p));
    }
    // A disc of `radius` and `thickness` facing the eye (its axis along Z, leaning by `turn`).
    void Disc(float radius, float thickness, Vec3 centre, Color c, Vec3 turn = {}) {
        MeshPart p(UnitDisc());
        p.At(Lower(centre)).Orient(Quat::Euler(turn) * Quat::Euler(90, 0, 0)).Scaled({2 * radius, thickness, 2 * radius});
        p.Tint(c).Slot(kTrimSlot);
        parts_.push_back(std::move(p));
    }
    Mesh Build(const char* name) const { return Merge(parts_, name); }

private:
    static Vec3 Lower(Vec3 p) { return {p.x, p.y - kRootHeight, p.z}; }
    std::vector<MeshPart> parts_;
};

}  // namespace

Vec3 DriverEye(const TruckRow& r, const Layout& l) {
    const float y = std::min(r.cabRoof - 0.4f, r.cabFloor + 1.15f);
    const float back = std::min(0.95f, r.cabLength - 0.4f);
    return {-r.cabWidth * 0.22f, y, l.cabFront - back};
}

Vec3 SteeringWheelCentre(const TruckRow& r, const Layout& l) {
    const Vec3 eye = DriverEye(r, l);
    return {eye.x, eye.y - 0.36f, eye.z + 0.62f};
}

Mesh CabInteriorMesh(const TruckRow& r, const Layout& l) {
    Parts m;
    const Vec3 eye = DriverEye(r, l);
    const float w = r.cabWidth - 0.06f;  // just inside the body's walls
    const float front = l.cabFront - 0.03f, rear = l.cabRear + 0.03f;
    const float floor = r.cabFloor + 0.03f, roof = r.cabRoof - 0.04f;
    const float dashTop = eye.y - 0.28f;
    const float dashBack = eye.z + 0.75f;

    // The dashboard from the windscreen back to over the driver's knees, and the cowl under the
    // windscreen's foot.
    const float dashLow = std::max(floor, dashTop - 0.55f);
    m.Box({w, dashTop - dashLow, front - dashBack}, {0, (dashTop + dashLow) / 2, (front + dashBack) / 2}, kDash);
    m.Box({w, 0.02f, front - dashBack}, {0, dashTop + 0.01f, (front + dashBack) / 2}, kDashTop);
    // The gauge hood in front of the driver, the two dials under it.
    const float hoodZ = dashBack + 0.09f;
    m.Box({0.5f, 0.13f, 0.18f}, {eye.x, dashTop + 0.065f, hoodZ}, kDash);
    m.Box({0.56f, 0.03f, 0.24f}, {eye.x, dashTop + 0.145f, hoodZ - 0.02f}, kDashTop);
    for (float dx : {-0.12f, 0.12f}) {
        const Vec3 dial{eye.x + dx, dashTop + 0.065f, hoodZ - 0.092f};
        m.Disc(0.058f, 0.01f, dial, kGaugeRim);
        m.Disc(0.05f, 0.012f, {dial.x, dial.y, dial.z - 0.002f}, kGaugeFace);
        m.Box({0.008f, 0.045f, 0.004f}, {dial.x + 0.012f, dial.y + 0.012f, dial.z - 0.01f}, kNeedle, {0, 0, -30});
    }
    // The steering column from the dashboard to the wheel.
    const Vec3 hub = SteeringWheelCentre(r, l);
    const float lean = kSteeringWheelLean * std::numbers::pi_v<float> / 180;
    m.Box({0.07f, 0.07f, 0.32f}, {hub.x, hub.y - 0.17f * std::sin(lean), hub.z + 0.17f * std::cos(lean)}, kDash,
          {kSteeringWheelLean, 0, 0});

    // The windscreen's frame: pillars at its sides and a header under the roof, in the paint.
    const float header = roof - 0.12f;
    for (float s : {-1.0f, 1.0f}) {
        m.Box({0.1f, header - dashTop, 0.08f}, {s * (w / 2 - 0.05f), (header + dashTop) / 2, front - 0.04f}, std::nullopt);
        // The door below the window, its sill at the dashboard's height, the window's rear post.
        const float sill = dashTop + 0.04f;
        m.Box({0.05f, sill - floor, front - rear}, {s * (w / 2 - 0.025f), (sill + floor) / 2, (front + rear) / 2},
              kPanel);
        m.Box({0.09f, 0.04f, front - rear}, {s * (w / 2 - 0.05f), sill, (front + rear) / 2}, std::nullopt);
        m.Box({0.09f, header - sill, 0.1f}, {s * (w / 2 - 0.05f), (header + sill) / 2, rear + 0.05f}, std::nullopt);
    }
    m.Box({w, roof - header, 0.12f}, {0, (roof + header) / 2, front - 0.06f}, std::nullopt);
    m.Box({w, 0.04f, front - rear}, {0, roof, (front + rear) / 2}, kHeadliner);
    // The back wall with its small window.
    const float winLow = eye.y - 0.05f, winHigh = std::min(header, eye.y + 0.25f);
    m.Box({w, winLow - floor, 0.05f}, {0, (winLow + floor) / 2, rear}, kPanel);
    m.Box({w, roof - winHigh, 0.05f}, {0, (roof + winHigh) / 2, rear}, kPanel);
    for (float s : {-1.0f, 1.0f})
        m.Box({w * 0.3f, winHigh - winLow, 0.05f}, {s * w * 0.35f, (winHigh + winLow) / 2, rear}, kPanel);
    // The passenger's seat.
    const float seatZ = eye.z - 0.05f;
    m.Box({0.5f, 0.14f, 0.5f}, {-eye.x, floor + 0.45f, seatZ}, kSeat);
    m.Box({0.5f, 0.6f, 0.1f}, {-eye.x, floor + 0.82f, seatZ - 0.3f}, kSeat, {-8, 0, 0});

    // A bonneted truck's bonnet ahead, just inside the body's, so the two never show together.
    if (r.bonnetLength > 0) {
        m.Box({r.bonnetWidth - 0.04f, 0.04f, r.bonnetLength - 0.02f},
              {0, r.bonnetTop - 0.03f, l.cabFront + r.bonnetLength / 2}, std::nullopt);
        m.Box({r.bonnetWidth - 0.04f, 0.02f, 0.1f}, {0, r.bonnetTop - 0.005f, l.cabFront + 0.06f}, kDashTop);
    }
    return m.Build("CabInterior");
}

Mesh SteeringWheelMesh() {
    std::vector<MeshPart> parts;
    constexpr float kRadius = 0.18f;
    constexpr int kSegments = 18;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * pi * (static_cast<float>(i) + 0.5f) / kSegments;
        const float length = 2 * pi * kRadius / kSegments + 0.01f;
        MeshPart p(UnitBox());
        p.At({std::sin(a) * kRadius, std::cos(a) * kRadius, 0})
            .Turn({0, 0, -a * 180 / pi})
            .Scaled({length, 0.035f, 0.035f})
            .Tint(kWheel)
            .Slot(kTrimSlot);
        parts.push_back(std::move(p));
    }
    // The hub and three spokes.
    MeshPart hub(UnitDisc());
    hub.Orient(Quat::Euler(90, 0, 0)).Scaled({0.11f, 0.05f, 0.11f}).Tint(kHub).Slot(kTrimSlot);
    parts.push_back(std::move(hub));
    for (float deg : {90.0f, 210.0f, 330.0f}) {
        const float a = deg * pi / 180;
        MeshPart spoke(UnitBox());
        spoke.At({std::cos(a) * kRadius / 2, std::sin(a) * kRadius / 2, 0.005f})
            .Turn({0, 0, deg})
            .Scaled({kRadius, 0.03f, 0.02f})
            .Tint(kWheel)
            .Slot(kTrimSlot);
        parts.push_back(std::move(spoke));
    }
    return Merge(parts, "SteeringWheel");
}

}  // namespace dh::content::fleet
