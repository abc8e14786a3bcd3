// The engine, its torque curve and the automatic gearbox, worked out from road speed: how hard the
// driven wheels push, and how fast the engine turns. No physics here.
//
// Shifting up waits for a gear that can still pull the load (from the speed the truck is gaining),
// so a loaded truck on a hill stays in the gear it climbs in instead of hunting between two.
#pragma once

#include "platform/physics/VehicleSpec.h"

namespace dh {

class Drivetrain {
  public:
    struct Output {
        float driveForce = 0;        // newtons along the vehicle at all driven wheels together
        float engineBrakeForce = 0;  // newtons held back by a closed throttle, at the driven wheels
    };

    // `drive` 0 … 1 of the accelerator; `direction` +1 forward, -1 reverse, 0 coasting in gear;
    // `forwardSpeed` in m/s along the vehicle; `mass` in kg, for judging whether a gear can pull.
    Output Step(const VehicleSpec& setup, float dt, float drive, int direction, float forwardSpeed,
                float mass);
    void Reset();

    float rpm() const { return rpm_; }
    int gear() const { return gear_; }  // 1 … n forward, -1 reverse

    static float TorqueAt(const EngineSpec& engine, float rpm);
    static float DriveRadius(const VehicleSpec& setup);  // mean radius of the driven wheels

  private:
    float Ratio(const GearboxSpec& g, int gear) const;

    int gear_ = 1;
    float rpm_ = 0;
    float shiftTimer_ = 0;
    float sinceShift_ = 0;  // no shifting before the pull and the gain are known
    float accel_ = 0;
    float lastSpeed_ = 0;
    float lastForce_ = 0;
    bool started_ = false;
};

}  // namespace dh
