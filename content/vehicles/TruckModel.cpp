// The truck's look from its row: the painted body and its trim as one mesh of two submeshes, the
// wheels by tread, the shared materials and the five paint textures of each truck. The trim's
// colours are one table for the fleet: what must read at a glance whatever the paint.
#include "content/vehicles/TruckModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "content/vehicles/Fleet.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/Primitives.h"
#include "platform/render/TextureGen.h"

namespace dh::content {

namespace fleet {
namespace {

// Trim colours: what must read at a glance whatever the paint.
constexpr Color kGlass{0.13f, 0.18f, 0.26f, 1};
constexpr Color kHeadlamp{1.0f, 0.97f, 0.78f, 1};
constexpr Color kTailLamp{0.85f, 0.05f, 0.05f, 1};
constexpr Color kIndicator{1.0f, 0.55f, 0.05f, 1};
constexpr Color kBumper{0.2f, 0.2f, 0.22f, 1};
constexpr Color kChrome{0.8f, 0.82f, 0.85f, 1};
constexpr Color kFrame{0.08f, 0.08f, 0.09f, 1};
constexpr Color kGrille{0.12f, 0.12f, 0.13f, 1};
constexpr Color kPlate{0.96f, 0.86f, 0.2f, 1};
constexpr Color kWood{0.58f, 0.4f, 0.22f, 1};
constexpr Color kWoodDark{0.46f, 0.31f, 0.16f, 1};
constexpr Color kTyre{0.09f, 0.09f, 0.1f, 1};
constexpr Color kRim{0.7f, 0.72f, 0.74f, 1};

constexpr float kPi = std::numbers::pi_v<float>;
// Submesh indices of the merged mesh. BuildTruck hands the body and the cab interior their
// materials in this order, paint first and trim second, so the numbers and those lists must change
// together.
constexpr int kPaintSlot = 0, kTrimSlot = 1;

// Shared primitive shapes, scaled per use: one box and one cylinder serve every part.
const std::shared_ptr<const Mesh>& UnitBox() {
    static const auto m = Share(Primitives::Box({1, 1, 1}));
    return m;
}
// The shapes have radius 0.5 and length 1, so a scale reads directly as diameter and length. Two
// roundnesses exist: a request up to 12 gets 12 segments and anything above gets 20, whatever
// number was asked for.
const std::shared_ptr<const Mesh>& UnitCylinder(int segments) {
    static const auto m12 = Share(Primitives::Cylinder(0.5f, 1, 12));
    static const auto m20 = Share(Primitives::Cylinder(0.5f, 1, 20));
    return segments <= 12 ? m12 : m20;
}

// Collects the parts of one model. Positions are in the truck's ground frame; the model lands in
// the root's frame, kRootHeight lower.
class Model {
  public:
    // Painted boxes carry no tint, because their colour comes from the truck's paint texture
    // through the paint material. A tint here would mix with whichever scheme is chosen.
    void Paint(Vec3 size, Vec3 centre, Vec3 turn = {}) {
        Add(UnitBox(), size, centre, turn, std::nullopt, kPaintSlot);
    }
    // Trim takes its colour from the part's own tint; the trim material is plain white and shared
    // by the whole fleet, so a colour set there would reach every truck.
    void Trim(Vec3 size, Vec3 centre, Color c, Vec3 turn = {}) {
        Add(UnitBox(), size, centre, turn, c, kTrimSlot);
    }
    // A cylinder of `radius` and `length` whose axis is turned from Y by `turn`.
    void Rod(float radius, float length, Vec3 centre, Vec3 turn, Color c, int segments = 12) {
        // The unit cylinder's radius is 0.5, hence the doubling: a radius of 0.13 scales by 0.26
        // and comes out as 0.13 again.
        Add(UnitCylinder(segments), {2 * radius, length, 2 * radius}, centre, turn, c, kTrimSlot);
    }
    // Takes a finished mesh that already has its own colours and true size, so it is neither
    // tinted nor scaled. It lands in the trim slot, since the paint texture must not cover it.
    void Part(std::shared_ptr<const Mesh> mesh, Vec3 centre, Vec3 turn = {}) {
        MeshPart p(std::move(mesh));
        p.At(Lower(centre)).Turn(turn).Slot(kTrimSlot);
        parts_.push_back(std::move(p));
    }
    Mesh Build(std::string name) const { return Merge(parts_, std::move(name)); }

  private:
    // Rows and layouts measure height from the ground, but the body object hangs on the root
    // without an offset of its own. The shift happens here once per part; a caller that subtracted
    // kRootHeight itself would sink its part twice.
    static Vec3 Lower(Vec3 p) { return {p.x, p.y - kRootHeight, p.z}; }
    void Add(const std::shared_ptr<const Mesh>& mesh, Vec3 size, Vec3 centre, Vec3 turn,
             std::optional<Color> c, int slot) {
        MeshPart p(mesh);
        p.At(Lower(centre)).Turn(turn).Scaled(size).Slot(slot);
        if (c) p.Tint(*c);
        parts_.push_back(std::move(p));
    }
    std::vector<MeshPart> parts_;
};

}  // namespace

// Works backwards from the nose along Z, with forward positive. With the nose at 3, a bonnet of 1,
// a cab of 2, a gap of 0.2 and a deck of 4, cabFront is 2, cabRear 0, deckFront -0.2 and deckRear
// -4.2. CabOverFront measures its cab from the nose itself, so a cab-over row needs a bonnetLength
// of 0 to agree with this.
Layout LayoutOf(const TruckRow& r) {
    Layout l{};
    l.cabFront = r.nose - r.bonnetLength;
    l.cabRear = l.cabFront - r.cabLength;
    l.deckFront = l.cabRear - r.gap;
    l.deckRear = l.deckFront - r.deckLength;
    l.deckBottom = r.deckTop - kDeckThickness;
    l.frameTop = l.deckBottom;
    // Both limits start beyond any real position so that the first rear axle replaces them. The
    // loop skips axle 0, the front one, so a row needs at least two axles; otherwise these values
    // would reach the mud flaps and side tanks.
    l.rearAxleMin = 1e9f;
    l.rearAxleMax = -1e9f;
    for (std::size_t i = 1; i < r.axles.size(); ++i) {
        l.rearAxleMin = std::min(l.rearAxleMin, r.axles[i].z);
        l.rearAxleMax = std::max(l.rearAxleMax, r.axles[i].z);
    }
    return l;
}

// Decides whether the bonnet has to ride above the front wheels. Track is the distance from the
// centre line to one wheel, so track 0.9 and tyre width 0.3 put the tyre's inner face at 0.75,
// less 2 cm of play. A 1.5 m bonnet reaches 0.75 and must start at the cab floor; a 1.4 m one fits
// between the tyres and goes down to kBodyClearance. Colliders asks the same function, which keeps
// the shape that collides equal to the one drawn.
float BonnetBottom(const TruckRow& r) {
    const bool overWheels = r.bonnetWidth / 2 > r.track - r.tyreWidth / 2 - 0.02f;
    return overWheels ? r.cabFloor : kBodyClearance;
}

namespace {

// ---- the body model -------------------------------------------------------------------------------

void CabOverFront(const TruckRow& r, const Layout& l, Model& m) {
    const float w = r.cabWidth, h = r.cabRoof - r.cabFloor, z0 = r.nose;
    m.Paint({w, h, r.cabLength}, {0, r.cabFloor + h / 2, z0 - r.cabLength / 2});
    const float glassH = h * 0.36f, glassY = r.cabRoof - 0.12f - glassH / 2;
    // The pane is 4 cm thick and centred 1.5 cm ahead of the cab's face, so it sinks in by 0.5 cm
    // and stands 3.5 cm proud. That keeps glass and paint off a common plane, where they would
    // flicker. The divider reaches 5.5 cm and so stays in front of the glass.
    m.Trim({w - 0.22f, glassH, 0.04f}, {0, glassY, z0 + 0.015f}, kGlass);
    m.Trim({0.06f, glassH + 0.04f, 0.05f}, {0, glassY, z0 + 0.03f}, kFrame);  // the screen's divider
    for (float s : {-1.0f, 1.0f}) {
        // The centre lies half the pane's length (0.21 of the cab) behind the 12 cm margin, so the
        // front edge stays 12 cm behind the nose for any cab length.
        m.Trim({0.04f, glassH, r.cabLength * 0.42f},
               {s * (w / 2 + 0.015f), glassY, z0 - 0.12f - r.cabLength * 0.21f}, kGlass);
        // Door seam and handle, steps under the door.
        m.Trim({0.03f, h * 0.8f, 0.03f},
               {s * (w / 2 + 0.012f), r.cabFloor + h * 0.42f, z0 - r.cabLength * 0.66f}, kFrame);
        m.Trim({0.04f, 0.05f, 0.18f}, {s * (w / 2 + 0.02f), r.cabFloor + h * 0.5f, z0 - r.cabLength * 0.55f},
               kChrome);
        m.Trim({0.3f, 0.06f, 0.45f}, {s * (w / 2 - 0.1f), r.cabFloor - 0.25f, z0 - r.cabLength * 0.4f},
               kFrame);
        // Mirror on its arm.
        m.Trim({0.25f, 0.04f, 0.04f}, {s * (w / 2 + 0.12f), r.cabRoof - 0.55f, z0 - 0.15f}, kFrame);
        m.Trim({0.06f, 0.38f, 0.2f}, {s * (w / 2 + 0.25f), r.cabRoof - 0.65f, z0 - 0.15f}, kFrame);
        // Headlamp and indicator low on the front corners.
        m.Trim({0.34f, 0.18f, 0.05f}, {s * (w / 2 - 0.36f), r.cabFloor + 0.3f, z0 + 0.02f}, kHeadlamp);
        m.Trim({0.14f, 0.14f, 0.05f}, {s * (w / 2 - 0.1f), r.cabFloor + 0.3f, z0 + 0.02f}, kIndicator);
    }
    m.Trim({w * 0.5f, h * 0.2f, 0.04f}, {0, r.cabFloor + 0.32f + h * 0.1f, z0 + 0.015f}, kGrille);
    // The bars must stay inside the grille as the cab's height changes. For a cab 2 m high the
    // grille runs from 0.32 to 0.72 above the floor and the bars sit at 0.36, 0.45, 0.54 and 0.63.
    for (int i = 0; i < 4; ++i)
        m.Trim({w * 0.48f, 0.025f, 0.05f},
               {0, r.cabFloor + 0.36f + h * 0.045f * static_cast<float>(i), z0 + 0.02f}, kChrome);
    // Bumper across the front, below the cab, with the number plate.
    const float bumperY = std::max(r.cabFloor - 0.12f, 0.55f);
    // The height follows the cab floor but stops at 0.55 m: a floor at 0.6 would give 0.48, so
    // 0.55 wins. The bumper's face lies 14 cm ahead of the nose, which is where the plate's back
    // begins.
    m.Trim({w + 0.04f, 0.26f, 0.22f}, {0, bumperY, z0 + 0.03f}, kBumper);
    m.Trim({0.5f, 0.13f, 0.02f}, {0, bumperY, z0 + 0.15f}, kPlate);
    // Marker lamps along the roof's front edge, a small window at the back.
    for (float x : {-0.4f, 0.0f, 0.4f})
        m.Trim({0.14f, 0.07f, 0.08f}, {x * w, r.cabRoof + 0.035f, z0 - 0.06f}, kIndicator);
    m.Trim({w * 0.45f, h * 0.22f, 0.04f}, {0, glassY, l.cabRear - 0.015f}, kGlass);
}

// Builds the bonnet and the cab as two painted boxes that meet at l.cabFront, then hangs glass,
// lamps, mudguards and grille on them. Most heights follow from the bonnet's top and bottom, so a
// change to BonnetBottom moves the grille and may change the kind of mudguard.
void BonnetFront(const TruckRow& r, const Layout& l, Model& m) {
    const float w = r.cabWidth, h = r.cabRoof - r.cabFloor;
    const float front = r.axles.front().z, wheelR = r.axles.front().radius;
    const float bonnetBottom = BonnetBottom(r);
    const float bh = r.bonnetTop - bonnetBottom;
    m.Paint({r.bonnetWidth, bh, r.bonnetLength}, {0, bonnetBottom + bh / 2, r.nose - r.bonnetLength / 2});
    // Cab behind it.
    m.Paint({w, h, r.cabLength}, {0, r.cabFloor + h / 2, l.cabFront - r.cabLength / 2});
    const float glassBottom = std::max(r.bonnetTop + 0.08f, r.cabFloor + h * 0.45f);
    // The windscreen starts 8 cm above the bonnet or 45% up the cab, whichever is higher. With a
    // floor at 0.8, a roof at 2.4 and a bonnet top at 1.6 that is 1.68 against 1.52, so 1.68. It
    // ends 10 cm under the roof, so the row must keep bonnetTop more than 18 cm below cabRoof for
    // the glass to have a positive height.
    const float glassH = r.cabRoof - 0.1f - glassBottom, glassY = glassBottom + glassH / 2;
    m.Trim({w - 0.2f, glassH, 0.04f}, {0, glassY, l.cabFront + 0.015f}, kGlass);
    m.Trim({w * 0.5f, glassH * 0.7f, 0.04f}, {0, glassY, l.cabRear - 0.015f}, kGlass);
    for (float s : {-1.0f, 1.0f}) {
        m.Trim({0.04f, glassH, r.cabLength * 0.55f},
               {s * (w / 2 + 0.015f), glassY, l.cabFront - 0.1f - r.cabLength * 0.28f}, kGlass);
        m.Trim({0.04f, 0.05f, 0.16f},
               {s * (w / 2 + 0.02f), glassBottom - 0.2f, l.cabFront - r.cabLength * 0.6f}, kChrome);
        m.Trim({0.22f, 0.04f, 0.04f}, {s * (w / 2 + 0.1f), glassBottom + 0.1f, l.cabFront - 0.05f}, kFrame);
        m.Trim({0.06f, 0.3f, 0.18f}, {s * (w / 2 + 0.22f), glassBottom + 0.05f, l.cabFront - 0.05f}, kFrame);
        // Headlamps on the bonnet's front corners, indicators beside them.
        m.Trim({0.05f, 0.2f, 0.2f}, {s * (r.bonnetWidth / 2 + 0.01f), r.bonnetTop - 0.2f, r.nose - 0.15f},
               kIndicator);
        // The cylinder stands along Y; a quarter turn about X lays its axis along Z, so the round
        // face looks ahead.
        m.Rod(0.13f, 0.06f, {s * (r.bonnetWidth / 2 - 0.18f), r.bonnetTop - 0.22f, r.nose + 0.02f},
              {90, 0, 0}, kHeadlamp);
        // Mudguard over the front wheel.
        const float top = 2 * wheelR + 0.12f;
        // Three flat plates stand in for an arch, at -38, 0 and 38 degrees round the wheel's axle.
        // For a wheel radius of 0.4 the arch radius is 0.52, and the outer plates lie 0.32 before
        // and behind the axle and 0.41 above it. Turning each plate by its own angle keeps it
        // square to the radius, and a length of 0.72 radii is just enough for neighbours to
        // overlap without a gap.
        if (r.extras & kRoundFenders) {
            for (int k = -1; k <= 1; ++k) {
                const float a = 38.0f * static_cast<float>(k);
                const float rad = wheelR + 0.12f;
                const float dz = std::sin(a * kPi / 180) * rad, dy = std::cos(a * kPi / 180) * rad;
                m.Paint({r.tyreWidth + 0.12f, 0.05f, rad * 0.72f}, {s * r.track, wheelR + dy, front + dz},
                        {a, 0, 0});
            }
            // Running board from the mudguard back along the cab.
            m.Trim({r.tyreWidth + 0.1f, 0.05f, r.cabLength + 0.2f},
                   {s * r.track, r.cabFloor - 0.02f, l.cabFront - r.cabLength / 2 + 0.1f}, kFrame);
        } else if (bonnetBottom >= top) {
            // A body riding above its wheels: flares along its underside.
            m.Paint({r.tyreWidth + 0.14f, 0.06f, 2 * wheelR + 0.3f},
                    {s * r.track, bonnetBottom + 0.03f, front});
        } else {
            // The bonnet reaches below the tyre's top here, so the guard is a separate shelf 12 cm
            // above the tyre with an upright panel behind the wheel. With a radius of 0.45 and a
            // floor at 0.7 the shelf is at 1.02 and the panel runs from 0.65 to 1.07, overlapping
            // both the shelf and the floor line.
            m.Paint({r.tyreWidth + 0.14f, 0.06f, 2 * wheelR + 0.3f}, {s * r.track, top, front});
            m.Paint({r.tyreWidth + 0.14f, top - r.cabFloor + 0.1f, 0.06f},
                    {s * r.track, (top + r.cabFloor) / 2, front - wheelR - 0.15f});
        }
    }
    // Grille and bumper.
    const float gh = bh * 0.7f;
    // Three layers, each further forward than the last: the chrome surround reaches 3.5 cm ahead
    // of the nose, the dark grille 5 cm and the bars 6.5 cm. The dark panel is narrower and lower
    // than the chrome, which leaves a bright edge all round.
    m.Trim({r.bonnetWidth * 0.66f, gh, 0.04f}, {0, bonnetBottom + bh * 0.45f, r.nose + 0.015f}, kChrome);
    m.Trim({r.bonnetWidth * 0.56f, gh * 0.85f, 0.04f}, {0, bonnetBottom + bh * 0.45f, r.nose + 0.03f},
           kGrille);
    for (int i = 0; i < 5; ++i)
        m.Trim({0.03f, gh * 0.8f, 0.05f},
               {r.bonnetWidth * (-0.22f + 0.11f * static_cast<float>(i)), bonnetBottom + bh * 0.45f,
                r.nose + 0.04f},
               kChrome);
    // Reaches to the outer faces of both front tyres: track 0.9 and tyre width 0.3 give 2.1 m.
    const float bumperW = 2 * r.track + r.tyreWidth;
    const float bumperY = std::max(wheelR, bonnetBottom + 0.05f);
    m.Trim({bumperW, 0.22f, 0.2f}, {0, bumperY, r.nose + 0.1f},
           r.extras & kRoundFenders ? kChrome : kBumper);
    m.Trim({0.5f, 0.13f, 0.02f}, {0, bumperY, r.nose + 0.21f}, kPlate);
}

void LoadBed(const TruckRow& r, const Layout& l, Model& m) {
    const float w = r.deckWidth, len = r.deckLength, zc = (l.deckFront + l.deckRear) / 2;
    // The deck: a painted edge frame with planks on top.
    m.Paint({w, kDeckThickness - 0.015f, len},
            {0, l.deckBottom + (kDeckThickness - 0.015f) / 2, zc});
    const int planks = 7;
    for (int i = 0; i < planks; ++i) {
        // The planks share the width left between the two side rails. A 2.2 m deck with 5 cm rails
        // would give 2.1 / 7 = 0.3 m each, the first centred at -0.9. Each is drawn 12 mm narrower
        // than its share, so a dark seam or paint shows between neighbours.
        const float pw = (w - 2 * kRailThickness) / planks;
        const float x = -w / 2 + kRailThickness + pw * (static_cast<float>(i) + 0.5f);
        // The painted frame stops 15 mm below deckTop and the planks fill exactly that, so their
        // upper face is level with the top of the deck's collider and goods neither float nor sink
        // in.
        m.Trim({pw - 0.012f, 0.015f, len - 0.02f}, {x, r.deckTop - 0.0075f, zc}, i % 2 ? kWood : kWoodDark);
    }
    // Low rails along the sides and the tail, posts between them; the end posts stand a few
    // millimetres proud of the tail board and the rails' ends, so no two faces share a plane.
    const float t = kRailThickness, rh = r.railHeight;
    for (float s : {-1.0f, 1.0f}) {
        // Same size and place as the rail boxes in Colliders; change both together or goods will
        // stop against something that isn't drawn.
        m.Paint({t, rh, len}, {s * (w / 2 - t / 2), r.deckTop + rh / 2, zc});
        // This counts the spaces, and the loop draws one post more. A 4 m bed gives 3 spaces and 4
        // posts 1.33 m apart; a short bed still gets 2 spaces, which also keeps the division below
        // away from zero.
        const int posts = std::max(2, static_cast<int>(len / 1.1f));
        for (int i = 0; i <= posts; ++i) {
            const float z = l.deckRear + len * static_cast<float>(i) / static_cast<float>(posts);
            // The posts are 6 cm deep and clamped to 2.5 cm inside the bed's ends, so an end post
            // sticks out by 5 mm.
            m.Trim({t + 0.02f, rh + 0.02f, 0.06f},
                   {s * (w / 2 - t / 2), r.deckTop + rh / 2,
                    std::clamp(z, l.deckRear + 0.025f, l.deckFront - 0.025f)},
                   kFrame);
        }
    }
    m.Paint({w, rh, t}, {0, r.deckTop + rh / 2, l.deckRear + t / 2});
    // Lamps and plate on the tail.
    for (float s : {-1.0f, 1.0f}) {
        m.Trim({0.26f, 0.12f, 0.04f}, {s * (w / 2 - 0.22f), l.deckBottom + 0.05f, l.deckRear - 0.02f},
               kTailLamp);
        m.Trim({0.12f, 0.12f, 0.04f}, {s * (w / 2 - 0.45f), l.deckBottom + 0.05f, l.deckRear - 0.02f},
               kIndicator);
    }
    m.Trim({0.5f, 0.13f, 0.03f}, {0, l.deckBottom - 0.1f, l.deckRear + 0.05f}, kPlate);
    // Chassis rails from the tail to the front, under the deck and through the gap; a rear bumper bar.
    const float railTop = l.frameTop, railH = 0.24f;
    const float frameFront = r.cab == CabStyle::Bonnet ? r.nose - 0.2f : r.nose - 0.3f;
    for (float s : {-1.0f, 1.0f})
        m.Trim({0.14f, railH, frameFront - l.deckRear},
               {s * 0.45f, railTop - railH / 2, (frameFront + l.deckRear) / 2}, kFrame);
    m.Trim({w - 0.3f, 0.14f, 0.12f}, {0, std::max(0.45f, l.deckBottom - 0.32f), l.deckRear + 0.1f}, kBumper);
    // Mud flaps behind the last wheels, hung from the deck (big off-road wheels go without).
    const float rr = r.axles.back().radius, flapTop = l.deckBottom - 0.02f,
                flapH = std::min(0.55f, flapTop - 0.3f);
    // The flap is at most 0.55 m long and ends no lower than 0.3 m above the ground. A deck bottom
    // at 0.7 puts its top at 0.68 and leaves 0.38; under 0.2 it is left out. rearAxleMin is the
    // rearmost axle, because Z falls towards the tail.
    if (rr < 0.6f && flapH > 0.2f)
        for (float s : {-1.0f, 1.0f})
            m.Trim({r.tyreWidth + 0.05f, flapH, 0.03f},
                   {s * r.track, flapTop - flapH / 2, l.rearAxleMin - rr - 0.12f}, kFrame);
}

// Each flag is tested on its own, so extras combine freely. Two flags are handled elsewhere:
// BodyMesh adds the spare wheel, and kRoundFenders shapes the mudguards in BonnetFront and the
// tread in TreadOf.
void Extras(const TruckRow& r, const Layout& l, Model& m) {
    const unsigned x = r.extras;
    const float cabMid = (l.cabFront + l.cabRear) / 2;
    if (x & kStakes) {
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 4; ++i) {
                // Colliders repeats this spacing for the stakes' boxes, so the two must stay
                // equal. A 4.2 m deck puts them 0.3, 1.5, 2.7 and 3.9 m from the tail.
                const float z = l.deckRear + 0.3f + (r.deckLength - 0.6f) * static_cast<float>(i) / 3;
                m.Trim({0.1f, 1.0f, 0.1f}, {s * (r.deckWidth / 2 - 0.05f), r.deckTop + 0.5f, z}, kFrame);
            }
    }
    if (x & kTipperRam) {
        // The ram leans from the chassis up to the front of the body; the hinge is at the tail.
        const float zr = l.deckFront + r.gap * 0.45f;
        m.Rod(0.09f, 0.9f, {0, l.deckBottom - 0.3f, zr}, {-25, 0, 0}, kChrome);
        m.Rod(0.12f, 0.4f, {0, l.deckBottom - 0.55f, zr - 0.12f}, {-25, 0, 0}, kFrame);
        m.Rod(0.07f, r.deckWidth * 0.6f, {0, l.deckBottom - 0.06f, l.deckRear + 0.15f}, {0, 0, 90}, kFrame);
        // Drop-side hinges along the rails.
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                m.Trim({0.04f, 0.08f, 0.2f},
                       {s * (r.deckWidth / 2 + 0.01f), r.deckTop + 0.02f,
                        l.deckRear + r.deckLength * (0.2f + 0.3f * static_cast<float>(i))},
                       kFrame);
    }
    if (x & kSideTanks) {
        // The tank fills the space between the front wheel and the foremost rear wheel, 20 cm
        // clear of each, and ends 5 cm short of the deck's front. With deckFront 0.5, the front
        // axle at 2.5, the first rear axle at -2 and radii of 0.5, it runs from -1.3 to 0.45.
        // Where 0.5 m or less remains, no tank is drawn.
        const float front = std::min(l.deckFront - 0.05f, r.axles.front().z - r.axles.front().radius - 0.2f);
        const float back = l.rearAxleMax + r.axles.back().radius + 0.2f;
        const float len = front - back;
        if (len > 0.5f)
            for (float s : {-1.0f, 1.0f}) {
                m.Rod(0.3f, len, {s * (r.deckWidth / 2 - 0.35f), l.deckBottom - 0.36f, (front + back) / 2},
                      {90, 0, 0}, kChrome, 20);
                // The bands are 1 cm larger in radius than the tank, so they show as straps around
                // it.
                for (float k : {0.2f, 0.8f})
                    m.Rod(0.31f, 0.06f, {s * (r.deckWidth / 2 - 0.35f), l.deckBottom - 0.36f, back + len * k},
                          {90, 0, 0}, kFrame, 20);
            }
    }
    if (x & kStacks) {
        for (float s : {-1.0f, 1.0f}) {
            // The pipe's centre is 12 cm behind the cab and its radius 8 cm, so it clears the cab
            // by 4 cm and needs a gap of 20 cm to clear the deck as well.
            const float top = r.cabRoof + 0.6f, bottom = r.cabFloor;
            m.Rod(0.08f, top - bottom, {s * (r.cabWidth / 2 - 0.05f), (top + bottom) / 2, l.cabRear - 0.12f},
                  {}, kChrome);
        }
    }
    if (x & kLightBar) {
        const float zf = r.cab == CabStyle::CabOver ? r.nose - 0.2f : l.cabFront - 0.2f;
        m.Trim({r.cabWidth * 0.8f, 0.1f, 0.14f}, {0, r.cabRoof + 0.05f, zf}, kFrame);
        for (int i = 0; i < 5; ++i)
            m.Trim({0.14f, 0.09f, 0.03f},
                   {r.cabWidth * (-0.32f + 0.16f * static_cast<float>(i)), r.cabRoof + 0.06f, zf + 0.075f},
                   kHeadlamp);
    }
    if (x & kBeacon) {
        m.Rod(0.1f, 0.16f, {0, r.cabRoof + 0.08f, cabMid}, {}, kIndicator);
        m.Trim({0.3f, 0.04f, 0.3f}, {0, r.cabRoof + 0.02f, cabMid}, kFrame);
    }
    if (x & kRoofRack) {
        // The cans below are placed from this height: their centre is 20 cm higher and their half
        // height 17 cm, so they stand 5 mm above the top of the 5 cm bars.
        const float y = r.cabRoof + 0.18f, len = r.cabLength * 0.8f;
        for (float s : {-1.0f, 1.0f})
            m.Trim({0.05f, 0.05f, len}, {s * r.cabWidth * 0.42f, y, cabMid}, kFrame);
        for (int i = 0; i < 4; ++i)
            m.Trim({r.cabWidth * 0.88f, 0.05f, 0.05f},
                   {0, y, cabMid - len / 2 + len * static_cast<float>(i) / 3}, kFrame);
        const Color cans[] = {{0.2f, 0.35f, 0.15f, 1}, {0.75f, 0.12f, 0.1f, 1}, {0.2f, 0.35f, 0.15f, 1}};
        for (int i = 0; i < 3; ++i)
            m.Trim({0.18f, 0.34f, 0.36f},
                   {r.cabWidth * (-0.25f + 0.25f * static_cast<float>(i)), y + 0.2f, cabMid - 0.1f}, cans[i]);
    }
    if (x & kSnorkel) {
        // Fitted on the right side alone. The 8 cm offset exceeds the pipe's 7 cm radius, which
        // keeps it 1 cm off the cab's side.
        const float sx = r.cabWidth / 2 + 0.08f;
        m.Rod(0.07f, r.cabRoof - r.cabFloor + 0.2f, {sx, (r.cabRoof + r.cabFloor) / 2 + 0.1f, r.nose - 0.3f},
              {}, kFrame);
        m.Trim({0.16f, 0.14f, 0.2f}, {sx, r.cabRoof + 0.2f, r.nose - 0.25f}, kFrame);
    }
    if (x & kBullBar) {
        // Standing 30 cm ahead of the nose keeps the tubes in front of bumper and plate on both
        // cab styles. On a bonnet truck with a wheel radius of 0.5 and a bonnet top at 1.5 the bar
        // runs from 0.5 to 1.25. The row must put the top above the bottom, or the uprights get no
        // length.
        const float zf = r.nose + 0.3f, bottom = std::max(0.45f, r.axles.front().radius);
        const float top = r.cab == CabStyle::CabOver ? r.cabFloor + 0.45f
                                                            : std::min(r.bonnetTop - 0.1f, bottom + 0.75f);
        const float bw = r.cab == CabStyle::CabOver ? r.cabWidth * 0.7f : r.bonnetWidth + 0.1f;
        for (float s : {-1.0f, 1.0f})
            m.Rod(0.05f, top - bottom, {s * bw / 2, (top + bottom) / 2, zf}, {}, kFrame);
        m.Rod(0.05f, bw, {0, top, zf}, {0, 0, 90}, kFrame);
        m.Rod(0.05f, bw, {0, (top + bottom) / 2, zf}, {0, 0, 90}, kFrame);
    }
    if (x & kFairing) {
        // The sloping plate is the long side of a right triangle, len along the roof and fh up. A
        // 2 m cab gives len 1.4, a plate 1.47 long and a tilt of about 17.8 degrees. Centring it
        // at half of fh makes its front edge meet the roof and its rear edge the panel's top.
        const float len = r.cabLength * 0.7f, fh = 0.45f;
        // Low at the windscreen, rising to a panel at the cab's back.
        m.Paint({r.cabWidth * 0.9f, 0.06f, std::hypot(len, fh)},
                {0, r.cabRoof + fh / 2, l.cabRear + len / 2 + 0.05f},
                {std::atan(fh / len) * 180 / kPi, 0, 0});
        m.Paint({r.cabWidth * 0.9f, fh, 0.06f}, {0, r.cabRoof + fh / 2, l.cabRear + 0.08f});
    }
}

// ---- wheels ---------------------------------------------------------------------------------------

enum class Tread { Road, Dual, Mud, Spoked };

// A wheel along X: the tyre, the rim and hub with nuts on both faces, so its turning shows.
Mesh WheelMesh(float radius, float width, Tread tread) {
    std::vector<MeshPart> p;
    // The 90 degree turn about Z lays the cylinder's axis along X, the wheel's axle, so the width
    // goes into the scale's Y and at.x moves a piece along the axle.
    auto cyl = [&](float r, float w, Vec3 at, Color c, int seg = 20) {
        p.push_back(MeshPart(UnitCylinder(seg)).Scaled({2 * r, w, 2 * r}).Turn({0, 0, 90}).At(at).Tint(c));
    };
    if (tread == Tread::Dual) {
        // Two tyres of 47% leave a 6% slot: a width of 0.56 gives two of 0.263 and a slot of
        // 0.034. The darker, smaller cylinder fills it, so one can't see through the wheel.
        const float tw = width * 0.47f;
        cyl(radius, tw, {-width / 2 + tw / 2, 0, 0}, kTyre);
        cyl(radius, tw, {width / 2 - tw / 2, 0, 0}, kTyre);
        cyl(radius * 0.9f, width * 0.9f, {}, {0.05f, 0.05f, 0.05f, 1});
    } else {
        cyl(radius, width, {}, kTyre);
    }
    if (tread == Tread::Mud) {
        // Chunky blocks round the tread, staggered.
        const int blocks = 14;
        // The count must stay even, or two blocks on the same side would meet where the ring
        // closes. Each block is 45% of the width and centred 25% off the middle, so it ends just
        // inside the tyre's edge. The position is turned by the same angle as the block, which
        // keeps the block flat on the tread.
        for (int i = 0; i < blocks; ++i) {
            const float a = 360.0f * static_cast<float>(i) / blocks;
            const float side = i % 2 ? 0.25f : -0.25f;
            p.push_back(MeshPart(UnitBox())
                            .Scaled({width * 0.45f, 0.08f, radius * 0.28f})
                            .Orient(Quat::Euler(a, 0, 0))
                            .At(Quat::Euler(a, 0, 0) * Vec3{side * width, radius, 0})
                            .Tint(kTyre));
        }
    }
    const float rimR = tread == Tread::Spoked ? radius * 0.78f : radius * 0.58f;
    const Color rim = tread == Tread::Spoked ? Color{0.55f, 0.1f, 0.1f, 1} : kRim;
    // The rim stands 1 cm out of the tyre on each face and the hub 3 cm, so neither is hidden by
    // the tyre or shares a plane with it.
    cyl(rimR, width + 0.02f, {}, rim);
    cyl(rimR * 0.35f, width + 0.06f, {}, kGrille, 12);
    // Spokes or nuts on both faces.
    const int n = tread == Tread::Spoked ? 8 : 6;
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < n; ++i) {
            const Quat q = Quat::Euler(360.0f * static_cast<float>(i) / static_cast<float>(n), 0, 0);
            if (tread == Tread::Spoked) {
                p.push_back(MeshPart(UnitBox())
                                .Scaled({0.03f, rimR * 0.9f, 0.04f})
                                .Orient(q)
                                .At(Vec3{side * (width / 2 + 0.015f), 0, 0} + q * Vec3{0, rimR * 0.5f, 0})
                                .Tint(kRim));
            } else {
                p.push_back(MeshPart(UnitBox())
                                .Scaled({0.03f, 0.05f, 0.05f})
                                .Orient(q)
                                .At(Vec3{side * (width / 2 + 0.025f), 0, 0} + q * Vec3{0, rimR * 0.6f, 0})
                                .Tint(kChrome));
            }
        }
    }
    return Merge(p, "Wheel");
}

// The order of the tests decides. Round fenders win over any size, then a radius from 0.6 means
// Mud even on a wide rear tyre, and only what is left can be Dual. The front axle can't be Dual,
// since a steered pair would look wrong against the mudguard.
Tread TreadOf(const TruckRow& r, std::size_t axle) {
    if (r.extras & kRoundFenders) return Tread::Spoked;
    if (r.axles[axle].radius >= 0.6f) return Tread::Mud;
    if (axle > 0 && r.tyreWidth >= 0.4f) return Tread::Dual;
    return Tread::Road;
}

}  // namespace

// Makes a new mesh on every call, so BuildTruck calls it once per axle and gives the result to
// both wheels. A Dual wheel is drawn 1.4 times as wide: a tyre width of 0.4 becomes 0.56 for the
// pair.
std::shared_ptr<const Mesh> AxleWheelMesh(const TruckRow& r, std::size_t axle) {
    const Tread tread = TreadOf(r, axle);
    const float width = tread == Tread::Dual ? r.tyreWidth * 1.4f : r.tyreWidth;
    return Share(WheelMesh(r.axles[axle].radius, width, tread));
}

// ---- the body and the materials --------------------------------------------------------------------

Mesh BodyMesh(const TruckRow& r, const Layout& l) {
    Model model;
    if (r.cab == CabStyle::CabOver) {
        CabOverFront(r, l, model);
    } else {
        BonnetFront(r, l, model);
    }
    LoadBed(r, l, model);
    Extras(r, l, model);
    if (r.extras & kSpareWheel) {
        // The spare has the same size on every truck, so one mesh serves the fleet. Its axle lies
        // along X, flat against the cab's right side: 9 cm of half width and 3 cm of hub match the
        // 12 cm offset, so the hub just touches the cab.
        static const auto spare = Share(WheelMesh(0.42f, 0.18f, Tread::Spoked));
        model.Part(spare, {r.cabWidth / 2 + 0.12f, r.cabFloor + 0.55f, l.cabFront - r.cabLength * 0.5f},
                   {0, 0, 0});
    }
    return model.Build(r.name);
}

// Returns a new material each time, unlike the trim and wheel materials, so a truck can change its
// paint without repainting the others. The clamp has to come before TruckPaints, which answers an
// index out of range with an empty list that front() must not be called on.
std::shared_ptr<Material> PaintMaterial(int index) {
    index = std::clamp(index, 0, kTruckCount - 1);
    const TruckRow& r = Trucks()[static_cast<std::size_t>(index)];
    auto mat = Material::Make(std::string(r.name) + " Paint", {1, 1, 1, 1}, TruckPaints(index).front());
    mat->specular = 0.5f;
    return mat;
}

// One material for every truck, made on the first call; changing the returned object changes the
// trim of the whole fleet. It is white so that the parts' tints show unaltered.
std::shared_ptr<Material> TrimMaterial() {
    static const auto m = [] {
        auto mat = Material::Make("TruckTrim", {1, 1, 1, 1});
        mat->specular = 0.35f;
        mat->shininess = 24;
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> WheelMaterial() {
    static const auto m = [] {
        auto mat = Material::Make("TruckWheel", {1, 1, 1, 1});
        mat->specular = 0.15f;
        return mat;
    }();
    return m;
}

}  // namespace fleet

// Returns a copy of the list, but the textures in it are shared. An index out of range gives an
// empty list instead of being clamped as in PaintMaterial, so callers have to check before taking
// an element.
std::vector<std::shared_ptr<const Texture>> TruckPaints(int index) {
    // Made once for the whole fleet: the pages, the level and the template share the textures.
    static const auto all = [] {
        // The first call paints the textures of all trucks, whichever index was asked for, so that
        // call is the slow one and later calls just look up.
        std::array<std::vector<std::shared_ptr<const Texture>>, kTruckCount> out;
        for (int t = 0; t < kTruckCount; ++t) {
            const fleet::TruckRow& r = fleet::Trucks()[static_cast<std::size_t>(t)];
            TextureGen::PaintScheme plain;
            plain.base = r.base;
            plain.pattern = TextureGen::PaintPattern::Plain;
            // The plain paint must go in first: PaintMaterial takes the front of the list as the
            // truck's default, and this entry keeps the list from being empty even for a row
            // without schemes.
            out[static_cast<std::size_t>(t)].push_back(
                TextureGen::Paint(plain, 128, std::string(r.name) + " Paint 1"));
            int n = 2;
            for (const fleet::PaintRow& p : r.schemes) {
                TextureGen::PaintScheme s;
                s.base = r.base;
                s.accent = p.accent;
                s.pattern = p.pattern;
                s.count = p.count;
                s.accentShare = p.pattern == TextureGen::PaintPattern::RacingStripes ? 0.35f : 0.3f;
                // The seed depends on the truck alone: 17, 48, 79 and so on. Its schemes therefore
                // share one seed, and the same seeds are used on every run.
                s.seed = static_cast<std::uint32_t>(17 + 31 * t);
                out[static_cast<std::size_t>(t)].push_back(
                    TextureGen::Paint(s, 128, std::string(r.name) + " Paint " + std::to_string(n++)));
            }
        }
        return out;
    }();
    if (index < 0 || index >= kTruckCount) return {};
    return all[static_cast<std::size_t>(index)];
}

}  // namespace dh::content
