// The ten trucks. Each row is a real kind of truck scaled to the game: the light ones quick off the
// line, the heavy ones slow up hills and slow to change gear. First gear pulls two fifths to half
// the laden weight at full throttle: enough to start on the steepest road (14°) with the load at
// the autopilot's 0.8 throttle, not so much that the launch shakes the load off. The load holds on
// to the deck (friction about 0.9) a little harder than the brakes pull, so a firm stop keeps it
// aboard; a hit on a wall or a sharp turn at speed still throws it over the deck's edges.
#include "content/vehicles/TruckTable.h"

#include <numbers>

namespace dh::content::fleet {

namespace {
using P = TextureGen::PaintPattern;
// Keeps the figures of ten trucks in one constant table and derives from a row how far its springs
// settle. Trucks() builds the table on its first call and hands out the same rows from then on, so
// its callers share no changing state and the two functions may be called in any order. StaticSag
// takes whichever row it is given and reads one field of it, the suspension frequency. The figures
// within a row lean on one another, so a new length, wheel size or gear usually means adjusting
// its neighbours too. The two named colours are accents in several rows, and changing one repaints
// them all.
constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1}, kBlack{0.1f, 0.1f, 0.11f, 1};
}  // namespace

// Gets the sag from the bounce frequency alone: a mass on a spring that bounces slowly is held
// softly, and so it also sinks further under its own weight. No mass or spring stiffness is
// needed, which lets two trucks of very different mass share a figure: the 5000 kg Flatbed and the
// 7000 kg Tipper both have 1.5 Hz and both settle about 0.11 m. The sag goes with the inverse
// square of the frequency, so halving the frequency makes it four times as deep. The frequency
// must be above zero; the rows use 1.3 to 1.6 Hz, giving roughly 0.15 down to 0.10 m.
float StaticSag(const TruckRow& row) {
    // The row gives whole bounces per second, while the spring formula below needs radians per
    // second, hence the factor of two pi. At 1.5 Hz this is about 9.42 rad/s. Since the value is
    // squared afterwards, leaving the factor out would make the sag about 39 times too large, more
    // than four metres instead of eleven centimetres. The sign of the frequency is lost in the
    // squaring, so a negative entry would give the same sag as a positive one and would not show
    // up here.
    const float omega = 2 * std::numbers::pi_v<float> * row.suspensionFrequency;
    // At rest the spring force equals the weight, k * x = m * g, and the frequency fixes the
    // stiffness as k = m * omega * omega, so the mass cancels and x = g / (omega * omega) remains.
    // With g in metres per second squared the result is in metres: for the Pickup at 1.6 Hz omega
    // is about 10.05, its square about 101, and the sag about 0.097 m. The Monster at 1.3 Hz gets
    // about 0.147 m. This is the settling without cargo. A frequency of zero would divide by zero
    // and give infinity, not a usable length.
    return 9.81f / (omega * omega);
}

// The local static is built once, on the first call, even if several threads arrive together; the
// reference stays valid until the program's static objects are destroyed. Initialisers must follow
// the field order of TruckRow, and a number left out silently becomes zero. Position is a truck's
// index, so reordering rows changes which truck an index means. Pulling figures move together: the
// Pickup's first gear gives 330 * 3.9 * 3.7 / 0.42, about 11.3 kN at the wheels, against 21.6 kN
// of unladen weight, a ratio of 0.53 that cargo lowers. Changing torque, gearing, driven wheel
// radius or mass shifts that ratio.
const std::array<TruckRow, kTruckCount>& Trucks() {
    // One group of related fields to a line, for reading a truck at a glance.
    // clang-format off
    static const std::array<TruckRow, kTruckCount> rows{{
        {
            .name = "Pickup",
            .mass = 2200,
            .cab = CabStyle::Bonnet,
            .nose = 2.75f, .bonnetLength = 1.2f, .bonnetTop = 1.25f, .bonnetWidth = 1.3f,
            .cabLength = 1.45f, .cabFloor = 0.74f, .cabRoof = 2.0f, .cabWidth = 1.75f,
            .gap = 0.8f, .deckLength = 2.2f, .deckTop = 1.15f, .deckWidth = 1.85f, .railHeight = 0.2f,
            .axles = {{2.0f, 0.42f, true, false}, {-1.7f, 0.42f, false, true}},
            .track = 0.8f, .tyreWidth = 0.26f, .centreOfMass = {0.6f, 0.2f},
            .peakTorque = 330, .idleRpm = 800, .maxRpm = 4400,
            .ratios = {3.9f, 2.3f, 1.5f, 1.05f, 0.8f}, .finalDrive = 3.7f, .shiftTime = 0.2f, .topSpeedKmh = 115,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 35, .suspensionFrequency = 1.6f, .suspensionDamping = 0.4f,
            .base = {0.8f, 0.12f, 0.1f, 1},
            .schemes = {{{P::RacingStripes, kWhite, 2}, {P::Stripes, kBlack, 3},
                         {P::Checker, {0.98f, 0.85f, 0.1f, 1}, 4}, {P::Fade, {1.0f, 0.55f, 0.1f, 1}, 1}}},
            .extras = kBullBar,
        },
        {
            .name = "Flatbed",
            .mass = 5000,
            .cab = CabStyle::CabOver,
            .nose = 3.0f, .bonnetLength = 0, .bonnetTop = 0, .bonnetWidth = 0,
            .cabLength = 1.8f, .cabFloor = 1.12f, .cabRoof = 2.9f, .cabWidth = 2.3f,
            .gap = 0.8f, .deckLength = 4.4f, .deckTop = 1.35f, .deckWidth = 2.4f, .railHeight = 0.18f,
            .axles = {{2.3f, 0.5f, true, false}, {-1.9f, 0.5f, false, true}},
            .track = 0.95f, .tyreWidth = 0.3f, .centreOfMass = {0.75f, 0.3f},
            .peakTorque = 780, .idleRpm = 700, .maxRpm = 2800,
            .ratios = {4.9f, 3.0f, 1.95f, 1.35f, 1.0f, 0.8f}, .finalDrive = 3.4f, .shiftTime = 0.3f, .topSpeedKmh = 100,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 36, .suspensionFrequency = 1.5f, .suspensionDamping = 0.4f,
            .base = {0.12f, 0.33f, 0.75f, 1},
            .schemes = {{{P::Stripes, kWhite, 4}, {P::Fade, {0.3f, 0.85f, 0.95f, 1}, 1},
                         {P::Camo, {0.05f, 0.12f, 0.35f, 1}, 1}, {P::Checker, kWhite, 6}}},
            .extras = kFairing,
        },
        {
            .name = "Tipper",
            .mass = 7000,
            .cab = CabStyle::CabOver,
            .nose = 3.15f, .bonnetLength = 0, .bonnetTop = 0, .bonnetWidth = 0,
            .cabLength = 1.9f, .cabFloor = 1.18f, .cabRoof = 3.0f, .cabWidth = 2.4f,
            .gap = 0.85f, .deckLength = 4.2f, .deckTop = 1.55f, .deckWidth = 2.45f, .railHeight = 0.3f,
            .axles = {{2.4f, 0.52f, true, false}, {-1.5f, 0.52f, false, true}, {-2.85f, 0.52f, false, true}},
            .track = 1.0f, .tyreWidth = 0.32f, .centreOfMass = {0.8f, 0.0f},
            .peakTorque = 1100, .idleRpm = 700, .maxRpm = 2600,
            .ratios = {5.2f, 3.2f, 2.05f, 1.4f, 1.0f, 0.78f}, .finalDrive = 2.9f, .shiftTime = 0.4f, .topSpeedKmh = 90,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 38, .suspensionFrequency = 1.5f, .suspensionDamping = 0.42f,
            .base = {0.95f, 0.75f, 0.1f, 1},
            .schemes = {{{P::Checker, kBlack, 5}, {P::Stripes, kBlack, 6},
                         {P::Camo, {0.45f, 0.3f, 0.12f, 1}, 1}, {P::Fade, {0.85f, 0.15f, 0.1f, 1}, 1}}},
            .extras = kTipperRam | kBeacon,
        },
        {
            .name = "Logger",
            .mass = 6500,
            .cab = CabStyle::Bonnet,
            .nose = 4.35f, .bonnetLength = 1.72f, .bonnetTop = 1.95f, .bonnetWidth = 1.3f,
            .cabLength = 1.6f, .cabFloor = 0.9f, .cabRoof = 3.0f, .cabWidth = 2.35f,
            .gap = 0.8f, .deckLength = 4.5f, .deckTop = 1.5f, .deckWidth = 2.45f, .railHeight = 0.15f,
            .axles = {{3.2f, 0.52f, true, false}, {-1.3f, 0.52f, false, true}, {-2.65f, 0.52f, false, true}},
            .track = 1.0f, .tyreWidth = 0.3f, .centreOfMass = {0.8f, 0.1f},
            .peakTorque = 1000, .idleRpm = 700, .maxRpm = 2600,
            .ratios = {5.2f, 3.2f, 2.05f, 1.4f, 1.0f, 0.78f}, .finalDrive = 3.1f, .shiftTime = 0.4f, .topSpeedKmh = 95,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 38, .suspensionFrequency = 1.45f, .suspensionDamping = 0.42f,
            .base = {0.15f, 0.45f, 0.2f, 1},
            .schemes = {{{P::Camo, {0.3f, 0.32f, 0.12f, 1}, 1}, {P::Stripes, {0.95f, 0.8f, 0.1f, 1}, 2},
                         {P::Fade, {0.6f, 0.9f, 0.2f, 1}, 1}, {P::RacingStripes, kWhite, 2}}},
            .extras = kStakes | kStacks,
        },
        {
            .name = "Tanker Flatbed",
            .mass = 6000,
            .cab = CabStyle::CabOver,
            .nose = 3.4f, .bonnetLength = 0, .bonnetTop = 0, .bonnetWidth = 0,
            .cabLength = 1.75f, .cabFloor = 1.12f, .cabRoof = 2.75f, .cabWidth = 2.3f,
            .gap = 0.8f, .deckLength = 4.8f, .deckTop = 1.4f, .deckWidth = 2.4f, .railHeight = 0.15f,
            .axles = {{2.7f, 0.5f, true, false}, {-2.2f, 0.5f, false, true}},
            .track = 0.95f, .tyreWidth = 0.4f, .centreOfMass = {0.75f, 0.2f},
            .peakTorque = 950, .idleRpm = 700, .maxRpm = 2700,
            .ratios = {4.8f, 2.9f, 1.9f, 1.3f, 1.0f, 0.8f}, .finalDrive = 3.4f, .shiftTime = 0.3f, .topSpeedKmh = 105,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 36, .suspensionFrequency = 1.5f, .suspensionDamping = 0.4f,
            .base = {0.72f, 0.74f, 0.78f, 1},
            .schemes = {{{P::RacingStripes, {0.85f, 0.1f, 0.1f, 1}, 2}, {P::Fade, {0.15f, 0.35f, 0.85f, 1}, 1},
                         {P::Stripes, {1.0f, 0.5f, 0.05f, 1}, 3}, {P::Checker, {0.2f, 0.22f, 0.25f, 1}, 8}}},
            .extras = kSideTanks | kFairing,
        },
        {
            .name = "Heavy Six",
            .mass = 9000,
            .cab = CabStyle::Bonnet,
            .nose = 4.6f, .bonnetLength = 1.9f, .bonnetTop = 2.05f, .bonnetWidth = 1.4f,
            .cabLength = 2.1f, .cabFloor = 0.95f, .cabRoof = 3.3f, .cabWidth = 2.45f,
            .gap = 0.8f, .deckLength = 4.6f, .deckTop = 1.55f, .deckWidth = 2.5f, .railHeight = 0.2f,
            .axles = {{3.3f, 0.55f, true, false}, {-1.4f, 0.55f, false, true}, {-2.85f, 0.55f, false, true}},
            .track = 1.05f, .tyreWidth = 0.55f, .centreOfMass = {0.85f, 0.0f},
            .peakTorque = 1500, .idleRpm = 700, .maxRpm = 2500,
            .ratios = {5.4f, 3.3f, 2.1f, 1.45f, 1.0f, 0.8f}, .finalDrive = 2.65f, .shiftTime = 0.45f, .topSpeedKmh = 100,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 38, .suspensionFrequency = 1.4f, .suspensionDamping = 0.45f,
            .base = {0.5f, 0.08f, 0.12f, 1},
            .schemes = {{{P::Fade, {0.95f, 0.75f, 0.2f, 1}, 1}, {P::RacingStripes, {0.95f, 0.9f, 0.75f, 1}, 2},
                         {P::Stripes, kBlack, 5}, {P::Camo, {0.2f, 0.03f, 0.05f, 1}, 1}}},
            .extras = kStacks | kLightBar,
        },
        {
            .name = "Monster",
            .mass = 4200,
            .cab = CabStyle::Bonnet,
            .nose = 2.9f, .bonnetLength = 1.1f, .bonnetTop = 2.45f, .bonnetWidth = 1.9f,
            .cabLength = 1.5f, .cabFloor = 1.95f, .cabRoof = 3.05f, .cabWidth = 2.1f,
            .gap = 0.8f, .deckLength = 2.5f, .deckTop = 2.1f, .deckWidth = 2.2f, .railHeight = 0.25f,
            .axles = {{1.95f, 0.85f, true, true}, {-1.95f, 0.85f, false, true}},
            .track = 1.3f, .tyreWidth = 0.6f, .centreOfMass = {1.0f, 0.0f},
            .peakTorque = 750, .idleRpm = 750, .maxRpm = 4000,
            .ratios = {4.2f, 2.5f, 1.6f, 1.1f, 0.85f}, .finalDrive = 6.3f, .shiftTime = 0.2f, .topSpeedKmh = 95,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 34, .suspensionFrequency = 1.3f, .suspensionDamping = 0.45f,
            .base = {0.45f, 0.15f, 0.7f, 1},
            .schemes = {{{P::Checker, {0.3f, 0.9f, 0.2f, 1}, 4}, {P::Camo, {0.6f, 0.95f, 0.15f, 1}, 1},
                         {P::Fade, {0.98f, 0.4f, 0.7f, 1}, 1}, {P::RacingStripes, {0.98f, 0.9f, 0.1f, 1}, 2}}},
            .extras = kLightBar | kBullBar,
        },
        {
            .name = "Low-Loader",
            .mass = 8000,
            .cab = CabStyle::CabOver,
            .nose = 4.3f, .bonnetLength = 0, .bonnetTop = 0, .bonnetWidth = 0,
            .cabLength = 1.9f, .cabFloor = 1.18f, .cabRoof = 3.0f, .cabWidth = 2.45f,
            .gap = 0.8f, .deckLength = 6.2f, .deckTop = 1.0f, .deckWidth = 2.5f, .railHeight = 0.12f,
            .axles = {{3.5f, 0.52f, true, false},
                      {-2.4f, 0.38f, false, true},
                      {-3.25f, 0.38f, false, true},
                      {-4.1f, 0.38f, false, true}},
            .track = 1.0f, .tyreWidth = 0.3f, .centreOfMass = {0.7f, 0.0f},
            .peakTorque = 1300, .idleRpm = 700, .maxRpm = 2500,
            .ratios = {5.6f, 3.4f, 2.2f, 1.5f, 1.05f, 0.8f}, .finalDrive = 1.85f, .shiftTime = 0.45f, .topSpeedKmh = 85,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 40, .suspensionFrequency = 1.5f, .suspensionDamping = 0.42f,
            .base = {0.95f, 0.45f, 0.08f, 1},
            .schemes = {{{P::Stripes, kWhite, 3}, {P::Checker, kBlack, 6},
                         {P::Fade, {0.98f, 0.85f, 0.15f, 1}, 1}, {P::Camo, {0.55f, 0.22f, 0.08f, 1}, 1}}},
            .extras = kBeacon,
        },
        {
            .name = "Vintage Lorry",
            .mass = 3500,
            .cab = CabStyle::Bonnet,
            .nose = 3.2f, .bonnetLength = 1.38f, .bonnetTop = 1.6f, .bonnetWidth = 0.95f,
            .cabLength = 1.3f, .cabFloor = 0.8f, .cabRoof = 2.45f, .cabWidth = 1.75f,
            .gap = 0.8f, .deckLength = 3.0f, .deckTop = 1.2f, .deckWidth = 2.0f, .railHeight = 0.28f,
            .axles = {{2.35f, 0.48f, true, false}, {-1.9f, 0.48f, false, true}},
            .track = 0.85f, .tyreWidth = 0.2f, .centreOfMass = {0.65f, 0.3f},
            .peakTorque = 400, .idleRpm = 600, .maxRpm = 2800,
            .ratios = {5.0f, 2.9f, 1.7f, 1.0f}, .finalDrive = 5.2f, .shiftTime = 0.5f, .topSpeedKmh = 70,
            .brakeDeceleration = 8.0f, .maxSteerAngle = 36, .suspensionFrequency = 1.5f, .suspensionDamping = 0.38f,
            .base = {0.9f, 0.85f, 0.7f, 1},
            .schemes = {{{P::Fade, {0.1f, 0.5f, 0.5f, 1}, 1}, {P::Stripes, {0.5f, 0.08f, 0.12f, 1}, 2},
                         {P::RacingStripes, {0.15f, 0.4f, 0.2f, 1}, 2}, {P::Checker, {0.45f, 0.3f, 0.18f, 1}, 3}}},
            .extras = kRoundFenders | kSpareWheel,
        },
        {
            .name = "Expedition 6x6",
            .mass = 7500,
            .cab = CabStyle::CabOver,
            .nose = 3.4f, .bonnetLength = 0, .bonnetTop = 0, .bonnetWidth = 0,
            .cabLength = 2.0f, .cabFloor = 1.35f, .cabRoof = 3.3f, .cabWidth = 2.4f,
            .gap = 0.8f, .deckLength = 4.3f, .deckTop = 1.65f, .deckWidth = 2.45f, .railHeight = 0.25f,
            .axles = {{2.6f, 0.6f, true, true}, {-1.3f, 0.6f, false, true}, {-2.65f, 0.6f, false, true}},
            .track = 1.05f, .tyreWidth = 0.45f, .centreOfMass = {0.95f, 0.1f},
            .peakTorque = 1150, .idleRpm = 700, .maxRpm = 2700,
            .ratios = {5.5f, 3.3f, 2.1f, 1.45f, 1.0f, 0.82f}, .finalDrive = 3.35f, .shiftTime = 0.35f, .topSpeedKmh = 90,
            .brakeDeceleration = 8.5f, .maxSteerAngle = 38, .suspensionFrequency = 1.35f, .suspensionDamping = 0.45f,
            .base = {0.78f, 0.68f, 0.45f, 1},
            .schemes = {{{P::Camo, {0.35f, 0.4f, 0.2f, 1}, 1}, {P::Stripes, {0.4f, 0.26f, 0.12f, 1}, 3},
                         {P::Fade, {0.95f, 0.5f, 0.15f, 1}, 1}, {P::RacingStripes, kBlack, 2}}},
            .extras = kRoofRack | kSnorkel | kBullBar | kLightBar,
        },
    }};
    // clang-format on
    return rows;
}

}  // namespace dh::content::fleet
