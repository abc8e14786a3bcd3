// The engine's torque curve and the automatic gearbox, without any physics.
#include <gtest/gtest.h>

#include "platform/physics/Drivetrain.h"

namespace dh {
namespace {

VehicleSpec TestTruck() {
    VehicleSpec s;
    WheelSpec w;
    w.radius = 0.5f;
    w.drive = true;
    s.wheels = {w, w};
    return s;
}

TEST(DrivetrainTest, TheTorqueCurveIsLinearBetweenPointsAndFlatBeyond) {
    EngineSpec e;
    e.torqueCurve = {{1000, 400}, {2000, 800}, {3000, 600}};
    struct Row {
        float rpm, torque;
    };
    for (Row r :
         {Row{500, 400}, Row{1000, 400}, Row{1500, 600}, Row{2000, 800}, Row{2750, 650}, Row{4000, 600}})
        EXPECT_FLOAT_EQ(Drivetrain::TorqueAt(e, r.rpm), r.torque) << r.rpm;
}

// Steps the drivetrain at full throttle while the speed follows `accel` (m/s²); returns the gear at
// each whole second.
std::vector<int> Drive(Drivetrain& d, const VehicleSpec& s, float from, float accel, float seconds,
                       int direction = 1) {
    std::vector<int> gears;
    float v = from;
    for (int i = 1; i <= static_cast<int>(seconds / 0.02f); ++i) {
        d.Step(s, 0.02f, 1, direction, v, 6000);
        v += accel * 0.02f;
        if (i % 50 == 0) gears.push_back(d.gear());
    }
    return gears;
}

TEST(DrivetrainTest, ShiftsUpWhileGainingSpeedAndDownWhileLosingIt) {
    VehicleSpec s = TestTruck();
    Drivetrain d;
    std::vector<int> up = Drive(d, s, 0, 2, 13);  // to 94 km/h
    EXPECT_EQ(up.front(), 1);
    EXPECT_EQ(up.back(), static_cast<int>(s.gearbox.ratios.size()));
    for (std::size_t i = 1; i < up.size(); ++i) EXPECT_GE(up[i], up[i - 1]) << "never down while speeding up";
    EXPECT_LE(d.rpm(), s.engine.maxRpm);
    EXPECT_GE(d.rpm(), s.gearbox.shiftDownRpm);

    std::vector<int> down = Drive(d, s, 26, -2, 12.5f);
    EXPECT_EQ(down.back(), 1);
    for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LE(down[i], down[i - 1]);
}

TEST(DrivetrainTest, StaysInTheGearThatClimbsWhenTheNextCannotPull) {
    VehicleSpec s = TestTruck();
    // Holding a steady 9 m/s at full throttle in first, above its shift point: all of first's pull
    // goes into the hill, and second would pull less than the hill takes.
    Drivetrain climbing;
    for (int g : Drive(climbing, s, 9, 0, 5)) EXPECT_EQ(g, 1);
    EXPECT_GT(climbing.rpm(), s.gearbox.shiftUpRpm) << "it pulls above its shift point rather than hunting";

    // The same speed while gaining on the level: second can pull, so it shifts.
    Drivetrain level;
    EXPECT_EQ(Drive(level, s, 9, 1.75f, 1).back(), 2);
}

TEST(DrivetrainTest, ReverseDrivesBackwardsAndForwardTakesFirst) {
    VehicleSpec s = TestTruck();
    Drivetrain d;
    Drivetrain::Output out{};
    for (int i = 0; i < 50; ++i) out = d.Step(s, 0.02f, 1, -1, -0.5f, 6000);
    EXPECT_EQ(d.gear(), -1);
    EXPECT_LT(out.driveForce, 0);
    for (int i = 0; i < 50; ++i) out = d.Step(s, 0.02f, 1, 1, 0.5f, 6000);
    EXPECT_EQ(d.gear(), 1);
    EXPECT_GT(out.driveForce, 0);
    // Lifting off in gear, the engine holds the truck back; at a standstill it does not.
    out = d.Step(s, 0.02f, 0, 0, 8, 6000);
    EXPECT_GT(out.engineBrakeForce, 0);
    EXPECT_EQ(out.driveForce, 0);
    out = d.Step(s, 0.02f, 0, 0, 0, 6000);
    EXPECT_EQ(out.engineBrakeForce, 0);
}

}  // namespace
}  // namespace dh
