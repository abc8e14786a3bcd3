// The fleet as data: one row per truck giving its body's layout, its running gear and its paint.
// TruckBuilder turns a row into a template; nothing here knows about objects or components.
//
// Lengths are metres in the truck's ground frame: y up from the road under the truck at rest, z
// forward, x to the right, z = 0 about the middle of the wheelbase.
#pragma once

#include <array>
#include <vector>

#include "content/vehicles/Fleet.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/Math.h"

namespace dh::content::fleet {

enum class CabStyle {
    CabOver,  // flat front over the front axle
    Bonnet,   // engine ahead of the cab under a bonnet
};

// Extra pieces a row may ask for; they only dress the model unless said otherwise.
enum Extra : unsigned {
    kStakes = 1u << 0,        // timber stakes along both sides of the bed (with colliders)
    kTipperRam = 1u << 1,     // the tipping ram and hinge of a tipper body
    kSideTanks = 1u << 2,     // long round tanks under both sides of the bed
    kStacks = 1u << 3,        // tall exhaust stacks behind the cab
    kLightBar = 1u << 4,      // a row of lamps on the roof
    kBeacon = 1u << 5,        // an amber beacon on the roof
    kRoofRack = 1u << 6,      // a rack with cans on the roof
    kSnorkel = 1u << 7,       // an air intake up the windscreen pillar
    kBullBar = 1u << 8,       // a guard ahead of the front bumper
    kRoundFenders = 1u << 9,  // curved mudguards over the front wheels, running boards
    kSpareWheel = 1u << 10,   // a spare wheel on the cab's side
    kFairing = 1u << 11,      // a wind deflector on the cab roof
};

struct AxleRow {
    float z;
    float radius;
    bool steer;
    bool drive;
};

struct PaintRow {
    TextureGen::PaintPattern pattern;
    Color accent;
    int count;
};

struct TruckRow {
    const char* name;
    float mass;  // kg, unladen

    // Cab and bonnet. The cab runs back from `nose` (less the bonnet, if any).
    CabStyle cab;
    float nose;          // front of the body
    float bonnetLength;  // 0 for a cab-over
    float bonnetTop;
    float bonnetWidth;
    float cabLength;
    float cabFloor;  // bottom of the cab box
    float cabRoof;
    float cabWidth;

    // The load bed: a flat deck behind an open gap (what slides off its front drops through the gap
    // to the road), low rails along the sides and across the tail.
    float gap;
    float deckLength;
    float deckTop;
    float deckWidth;
    float railHeight;

    // Running gear.
    std::vector<AxleRow> axles;  // front first
    float track;                 // wheel centre from the centre line
    float tyreWidth;
    Vec2 centreOfMass;  // (height, z)

    // Engine and gearbox.
    float peakTorque;  // N·m; the curve's shape is shared by the fleet
    float idleRpm;
    float maxRpm;
    std::vector<float> ratios;
    float finalDrive;
    float shiftTime;  // seconds without drive while a gear changes
    float topSpeedKmh;

    // Handling.
    float brakeDeceleration;
    float maxSteerAngle;
    float suspensionFrequency;
    float suspensionDamping;

    // Paint: scheme 0 is plain `base`; the other four follow in order.
    Color base;
    std::array<PaintRow, kPaintCount - 1> schemes;

    unsigned extras;
};

const std::array<TruckRow, kTruckCount>& Trucks();

// The truck's root sits this high above the road at rest: a template placed on a start point a
// metre above the road stands on its wheels.
inline constexpr float kRootHeight = 1.0f;
// How far the springs settle under the truck's own weight: wheel centres at rest length sit this
// much lower, relative to the body, than at rest on the road.
float StaticSag(const TruckRow& row);
// How thick the deck board is; the deck's collider is this thick under `deckTop`.
inline constexpr float kDeckThickness = 0.12f;
inline constexpr float kRailThickness = 0.08f;

}  // namespace dh::content::fleet
