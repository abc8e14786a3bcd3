// Engine torque, gear ratios and the automatic gearbox's choices.
#include "platform/physics/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dh {

// Works out drive force, engine braking and engine speed from the road speed, one Step at a time.
// Step first updates the smoothed acceleration and the shift timers, then settles the gear, and
// computes the forces last, in the gear just chosen. The force it gives is remembered, because the
// next Step weighs it against the acceleration to judge an upshift. TorqueAt interpolates the
// torque curve, whose points must be in rising rpm order, and holds the end values outside it.
float Drivetrain::TorqueAt(const EngineSpec& engine, float rpm) {
    const auto& curve = engine.torqueCurve;
    if (curve.empty()) return 0;
    if (rpm <= curve.front().x) return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].x) {
            float span = curve[i].x - curve[i - 1].x;
            float t = span > 0 ? (rpm - curve[i - 1].x) / span : 1;
            return curve[i - 1].y + (curve[i].y - curve[i - 1].y) * t;
        }
    }
    return curve.back().y;
}

float Drivetrain::DriveRadius(const VehicleSpec& setup) {
    float sum = 0;
    int n = 0;
    for (const WheelSpec& w : setup.wheels) {
        if (!w.drive) continue;
        sum += w.radius;
        ++n;
    }
    // Without a driven wheel of positive radius the answer is 0.5, so that Step, which divides by
    // it, never divides by zero.
    return n > 0 && sum > 0 ? sum / static_cast<float>(n) : 0.5f;
}

// A gear above the last one uses the last ratio. `ratios` must not be empty for a forward gear;
// Step returns before it gets here in that case.
float Drivetrain::Ratio(const GearboxSpec& g, int gear) const {
    if (gear > 0)
        return g.ratios[static_cast<std::size_t>(std::min<int>(gear, static_cast<int>(g.ratios.size())) - 1)];
    return gear < 0 ? g.reverseRatio : 0;
}

void Drivetrain::Reset() {
    gear_ = 1;
    rpm_ = 0;
    shiftTimer_ = 0;
    sinceShift_ = 0;
    accel_ = 0;
    lastSpeed_ = 0;
    lastForce_ = 0;
    // The next Step then takes its speed as a fresh start instead of reading the jump from 0 as
    // acceleration.
    started_ = false;
}

Drivetrain::Output Drivetrain::Step(const VehicleSpec& setup, float dt, float drive, int direction,
                                    float forwardSpeed, float mass) {
    const GearboxSpec& g = setup.gearbox;
    const EngineSpec& e = setup.engine;
    const int gears = static_cast<int>(g.ratios.size());
    if (gears == 0 || dt <= 0) return {};
    drive = std::clamp(drive, 0.0f, 1.0f);
    const float radius = DriveRadius(setup);

    // The speed the truck gains, smoothed over a fifth of a second: bumps must not shift gears.
    if (started_) accel_ += ((forwardSpeed - lastSpeed_) / dt - accel_) * std::min(1.0f, 5 * dt);
    started_ = true;
    lastSpeed_ = forwardSpeed;
    sinceShift_ += dt;
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

    auto shiftTo = [&](int gear) {
        gear_ = gear;
        shiftTimer_ = g.shiftTime;
        sinceShift_ = 0;
    };
    // A change of direction shifts at once, whatever the speed or timers. Direction 0 matches
    // neither line, so coasting keeps the gear.
    if (direction < 0 && gear_ > 0) shiftTo(-1);
    if (direction > 0 && gear_ < 0) shiftTo(1);
    // The setup is passed in anew on each call and may have fewer gears than the last one.
    gear_ = std::min(gear_, gears);

    const float toRpm = 60 / (2 * std::numbers::pi_v<float>) / radius * g.finalDrive;
    auto engineRpm = [&](int gear) { return std::fabs(forwardSpeed) * toRpm * Ratio(g, gear); };
    auto forceAt = [&](int gear) {
        // Below idle the torque is taken at idle speed, as the engine does not turn slower than
        // that.
        return TorqueAt(e, std::max(engineRpm(gear), e.idleRpm)) * Ratio(g, gear) * g.finalDrive *
               g.efficiency / radius;
    };

    if (gear_ > 0 && shiftTimer_ <= 0) {
        const float now = engineRpm(gear_);
        if (gear_ < gears && now > g.shiftUpRpm && sinceShift_ > 0.5f) {
            // What the road takes now (slope, drag, load): the next gear must beat it to be worth it.
            const float resistance = lastForce_ - mass * accel_;
            // If 20000 N gained a 10000 kg truck 0.5 m/s², the road took 15000 N, and the next
            // gear must push harder than that. A nearly closed throttle or an engine at its limit
            // shifts up regardless.
            const bool pulls =
                drive < 0.05f || forceAt(gear_ + 1) * drive > resistance || now >= e.maxRpm - 1;
            if (pulls) shiftTo(gear_ + 1);
        } else if (gear_ > 1 && now < g.shiftDownRpm && engineRpm(gear_ - 1) < g.shiftUpRpm) {
            shiftTo(gear_ - 1);
        }
    }

    const float wheelRpm = engineRpm(gear_);
    // Pulling away, the clutch slips and lets the engine rise towards its pulling speed.
    const float launch = e.idleRpm + drive * std::max(0.0f, g.shiftDownRpm - e.idleRpm);
    rpm_ = std::clamp(std::max(wheelRpm, direction != 0 ? launch : e.idleRpm), e.idleRpm, e.maxRpm);

    Output out;
    if (drive > 0 && direction != 0 && shiftTimer_ <= 0 && wheelRpm < e.maxRpm) {
        float force = TorqueAt(e, rpm_) * drive * Ratio(g, gear_) * g.finalDrive * g.efficiency / radius;
        // The limiter eases off over the last 3 km/h.
        const float kmh = std::fabs(forwardSpeed) * 3.6f;
        // With a top speed of 90 km/h, 88.5 leaves half the force and 90 none.
        force *= std::clamp((setup.topSpeedKmh - kmh) / 3, 0.0f, 1.0f);
        out.driveForce = gear_ < 0 ? -force : force;
    }
    if (drive <= 0 && wheelRpm > e.idleRpm && e.maxRpm > 0)
        out.engineBrakeForce =
            e.engineBrakeTorque * (wheelRpm / e.maxRpm) * Ratio(g, gear_) * g.finalDrive / radius;
    lastForce_ = std::fabs(out.driveForce);
    return out;
}

}  // namespace dh
