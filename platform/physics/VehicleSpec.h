// What makes one truck differ from another, as data: wheels, engine, gearbox, brakes, steering,
// suspension and tyres. A table of these makes a fleet; the truck's mass is its Rigidbody's.
//
// The vehicle's frame is its Rigidbody object's: +Z forward, +Y up, +X to the right.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

struct WheelSpec {
    Vec3 position;  // wheel centre with the suspension at its rest length
    float radius = 0.5f;
    float suspensionRestLength = 0.35f;
    float suspensionTravel = 0.25f;  // how far the wheel may move either way from rest length
    bool steer = false;
    bool drive = false;
    bool handbrake = false;
    std::string visual;  // path of the child object drawn as this wheel ("" for none)
};

struct EngineSpec {
    // Torque in newton-metres at engine speeds in rpm, ascending; linear in between, flat beyond.
    std::vector<Vec2> torqueCurve{{700, 650}, {1100, 900}, {1700, 900}, {2300, 760}, {2700, 600}};
    float idleRpm = 700;
    float maxRpm = 2700;            // the governor cuts the fuel here
    float engineBrakeTorque = 250;  // drag of a closed throttle at maxRpm, falling with rpm
};

struct GearboxSpec {
    std::vector<float> ratios{3.6f, 2.3f, 1.6f, 1.2f, 0.92f};
    float reverseRatio = 3.8f;
    float finalDrive = 4.0f;
    float efficiency = 0.9f;
    float shiftUpRpm = 2300;
    float shiftDownRpm = 1200;
    float shiftTime = 0.25f;  // seconds without drive while a gear changes
};

struct VehicleSpec {
    std::vector<WheelSpec> wheels;
    EngineSpec engine;
    GearboxSpec gearbox;
    float topSpeedKmh = 95;  // the speed limiter

    // Full brake on level ground slows the unladen truck by this much, tyres permitting.
    float brakeDeceleration = 7.5f;      // m/s²
    float handbrakeDeceleration = 4.0f;  // m/s², on the wheels marked `handbrake`

    float maxSteerAngle = 32;       // degrees of the steered wheels at a standstill
    float highSpeedSteerAngle = 6;  // … narrowing to this at steerReferenceKmh and above
    float steerReferenceKmh = 80;
    float steerRate = 90;  // degrees per second the steered wheels turn

    float suspensionFrequency = 1.5f;  // Hz of the body bouncing on its springs
    float suspensionDamping = 0.35f;   // share of critical damping; rebound is half as stiff again
    float antiRollStiffness = 0;       // newtons per metre of difference across an axle (0: none)

    float tyreGrip = 1.1f;             // friction coefficient of the tyres on the ground
    float rollInfluence = 0.2f;        // how much cornering force rolls the body (1: all of it)
    float airDrag = 4.0f;              // newtons per (m/s)²
    float rollingResistance = 0.012f;  // share of the weight
};

}  // namespace dh
