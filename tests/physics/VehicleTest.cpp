// The vehicle kit on the six-tonne test truck: driving, braking, steering, climbing, the load on
// its bed, freezing, placing, and the wheels' objects.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

using test::Truck;

// Drives a simulated truck through whole manoeuvres and checks what comes of them: speed, gear,
// heading, height and the goods still on the bed. A test builds a world, sets throttle, brake and
// steering, lets the physics run in steps of 0.02 s, then reads the truck back. Inputs hold until
// the next SetInputs, so what one phase leaves set carries into the next. Speeds and distances are
// held to bands rather than exact figures.
class VehicleTest : public test::PhysicsTest {
  protected:
    // Flat ground, 2 km long, and the truck on it, settled on its springs.
    Truck OnFlat(bool loaded) {
        GameObject* g = GameObject::Create("Ground");
        // The box is 1 m thick with its centre at -0.5, so its top lies at height 0. Along Z it
        // runs from 900 - 1000 = -100 to 1900, which leaves the long stretch ahead of the truck.
        g->transform().localPosition = {0, -0.5f, 900};
        g->AddComponent<BoxCollider>().size = {400, 1, 2000};
        Truck t = test::MakeTruck({0, 1, 0});
        if (loaded) test::Load(t);
        Seconds(1);
        return t;
    }
    // Drives at full throttle until the speed is reached; the seconds it took.
    float DriveTo(Truck& t, float kmh) {
        t.controller->SetInputs(1, 0, 0);
        int steps = 0;
        // The cap of 3000 steps is 60 s of game time: a truck that never gets there ends the loop
        // and returns 60 instead of hanging the test. Full throttle is still set on return.
        while (t.speedKmh() < kmh && steps < 3000) {
            Steps(1);
            ++steps;
        }
        return static_cast<float>(steps) * 0.02f;
    }
};

TEST_F(VehicleTest, ThrottleDrivesItForwardThroughTheGearsUpToTheLimiter) {
    Truck t = OnFlat(false);
    EXPECT_EQ(t.controller->wheelsOnGround(), 4);
    EXPECT_NEAR(t.speedKmh(), 0, 0.05f) << "it stands still with no input";
    const float toFifty = DriveTo(t, 50);
    EXPECT_GT(toFifty, 3.5f);
    EXPECT_LT(toFifty, 8.0f);
    EXPECT_GE(t.controller->gear(), 2);
    int lastGear = t.controller->gear();
    float topSpeed = 0;
    for (int i = 0; i < 1250; ++i) {
        Steps(1);
        EXPECT_GE(t.controller->gear(), lastGear) << "no downshift at full throttle on the level";
        lastGear = t.controller->gear();
        EXPECT_LE(t.controller->rpm(), t.controller->setup.engine.maxRpm);
        topSpeed = std::max(topSpeed, t.speedKmh());
    }
    EXPECT_GT(topSpeed, 88);
    EXPECT_LE(topSpeed, t.controller->setup.topSpeedKmh);
    EXPECT_GE(lastGear, 4);
    Vec3 p = t.position();
    EXPECT_GT(p.z, 500);
    EXPECT_NEAR(p.x, 0, 0.3f) << "straight ahead";
    EXPECT_NEAR(t.controller->heading(), 0, 0.5f);
}

TEST_F(VehicleTest, TheBrakeStopsItAndReverseBacksItUp) {
    Truck t = OnFlat(false);
    DriveTo(t, 50);
    const Vec3 from = t.position();
    t.controller->SetInputs(0, 1, 0);
    float minUp = 1;
    for (int i = 0; i < 250 && t.speedKmh() > 0.05f; ++i) {
        Steps(1);
        minUp = std::min(minUp, t.root->transform().up().y);
    }
    // From 50 km/h (13.9 m/s), stopping in 16 m takes a mean deceleration of about 6 m/s², and in
    // 9 m about 10.7, so the two bounds fence in the grip of the tyres.
    const float distance = Distance(t.position(), from);
    EXPECT_LT(distance, 16) << "from 50 km/h";
    EXPECT_GT(distance, 9) << "tyres have a limit";
    EXPECT_GT(minUp, 0.97f) << "it dives on its springs, no more";
    Seconds(1);
    EXPECT_NEAR(t.speedKmh(), 0, 0.05f) << "held by the brake";

    t.controller->SetInputs(-1, 0, 0);
    Seconds(3);
    EXPECT_EQ(t.controller->gear(), -1);
    EXPECT_LT(t.speedKmh(), -5);
    EXPECT_LT(t.position().z, from.z + distance - 5) << "it backed up";
    // Throttle forward while rolling backwards brakes first, then drives forward.
    const float backwards = t.speedKmh();
    t.controller->SetInputs(1, 0, 0);
    Seconds(0.5f);
    // Speed is signed and negative here, so a rise of 5 means it rolls back more slowly or not at
    // all: -12, for example, has to become more than -7.
    EXPECT_GT(t.speedKmh(), backwards + 5) << "braking";
    Seconds(3);
    EXPECT_GT(t.speedKmh(), 3);
    EXPECT_EQ(t.controller->gear(), 1);
}

TEST_F(VehicleTest, SteeringTurnsItAndTheLockNarrowsWithSpeed) {
    struct Row {
        float steer;
        float turn;  // sign of the heading change
    };
    for (Row row : {Row{1, 1}, Row{-1, -1}, Row{0.3f, 1}}) {
        SCOPED_TRACE(row.steer);
        // Each row gets a runtime of its own that ends with the iteration, so no row starts among
        // the truck and ground of the one before.
        Runtime local(test::PhysicsConfig());
        Truck t = OnFlat(false);
        DriveTo(t, 30);
        const float before = t.controller->heading();
        t.controller->SetInputs(0.3f, 0, row.steer);
        Seconds(2);
        float turned = t.controller->heading() - before;
        // Headings wrap at a full turn: from 350 to 10 the difference is -340, and adding 360
        // gives the true 20.
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        // Multiplying by the expected sign lets left and right share one check. The least turn
        // grows with the input: 20 degrees at full lock, 6 at 0.3.
        EXPECT_GT(turned * row.turn, 20 * std::fabs(row.steer));
        EXPECT_GT(t.controller->steerAngle() * row.turn, 0);
    }
    // Full lock at a standstill and at speed.
    Truck t = OnFlat(false);
    // The brake keeps it in place while the wheels go to full lock. DriveTo below sets the
    // steering back to 0, so the run-up to 82 km/h is straight.
    t.controller->SetInputs(0, 1, 1);
    Seconds(1);
    EXPECT_NEAR(t.controller->steerAngle(), t.controller->setup.maxSteerAngle, 0.01f);
    DriveTo(t, 82);
    t.controller->SetInputs(1, 0, 1);
    float minUp = 1;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        minUp = std::min(minUp, t.root->transform().up().y);
    }
    EXPECT_LT(t.controller->steerAngle(), t.controller->setup.highSpeedSteerAngle + 1.5f);
    EXPECT_GT(minUp, 0.9f) << "full lock at speed does not roll it over";
    EXPECT_EQ(t.controller->wheelsOnGround(), 4);
}

TEST_F(VehicleTest, ItClimbsAFifteenDegreeSlopeWithItsLoad) {
    // Flat for 35 m, then a 15° slope rising along +Z, on a terrain.
    GameObject* hill = GameObject::Create("Hill");
    hill->transform().localPosition = {-20, 0, -20};
    auto& terrain = hill->AddComponent<TerrainCollider>();
    terrain.columns = 21;
    terrain.rows = 61;
    terrain.cellSize = 2;
    const float rise = std::tan(15 * 3.14159265f / 180);
    // Heights go in row by row, with the columns inside. Row 17 is at 34 m and still 0; row 18, at
    // 36 m, is 1 m past the foot and 0.27 m high; the last row, 60, reaches 85 x 0.268 = 22.8 m.
    for (int r = 0; r < terrain.rows; ++r)
        for (int c = 0; c < terrain.columns; ++c)
            terrain.heights.push_back(std::max(0.0f, (static_cast<float>(r) * 2 - 35) * rise));
    Truck t = test::MakeTruck({0, 1, 0});
    test::Load(t);
    Seconds(1);
    t.controller->SetInputs(1, 0, 0);
    int shifts = 0;
    int gear = t.controller->gear();
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        shifts += t.controller->gear() != gear ? 1 : 0;
        gear = t.controller->gear();
    }
    EXPECT_GT(t.position().y, 15) << "well up the slope";
    EXPECT_GT(t.speedKmh(), 20) << "still climbing";
    EXPECT_LE(shifts, 3) << "no hunting between gears on the climb";
    EXPECT_EQ(t.GoodsOnBoard(), 6);
}

TEST_F(VehicleTest, TheLoadRidesGentleDrivingAndSlidesOffUnderHardBraking) {
    {
        Truck t = OnFlat(true);
        ASSERT_EQ(t.GoodsOnBoard(), 6);
        EXPECT_EQ(Physics::RidersOf(*t.body).size(), 6u) << "the bed carries them all";
        t.controller->SetInputs(0.35f, 0, 0);
        Seconds(10);
        EXPECT_GT(t.speedKmh(), 25);
        t.controller->SetInputs(0, 0.25f, 0);
        Seconds(8);
        EXPECT_NEAR(t.speedKmh(), 0, 0.1f);
        EXPECT_EQ(t.GoodsOnBoard(), 6);
    }
    Runtime local(test::PhysicsConfig());
    Truck t = OnFlat(true);
    DriveTo(t, 60);
    ASSERT_EQ(t.GoodsOnBoard(), 6) << "full throttle is still gentle enough";
    t.controller->SetInputs(0, 1, 0);
    Seconds(5);
    EXPECT_LE(t.GoodsOnBoard(), 2);
    EXPECT_LT(Physics::RidersOf(*t.body).size(), 3u);
}

TEST_F(VehicleTest, FreezingTheBodyStopsTheTruckDeadAndReleasingItGoesOn) {
    Truck t = OnFlat(true);
    DriveTo(t, 40);
    GameObject* wheel = t.root->FindChild("WheelRL");
    t.body->SetKinematic(true);
    // Full throttle from DriveTo is still set. One step lets the freeze take hold before the
    // reference pose is read; from then on position and spin are compared exactly.
    Steps(1);
    const Vec3 held = t.position();
    const Quat spin = wheel->transform().localRotation;
    EXPECT_EQ(t.speedKmh(), 0);
    Seconds(1);
    EXPECT_EQ(t.position(), held) << "not a millimetre";
    EXPECT_EQ(wheel->transform().localRotation, spin) << "the wheels stand still";
    EXPECT_EQ(t.speedKmh(), 0) << "throttle or not";

    t.body->SetKinematic(false);
    // The brake replaces the throttle held since DriveTo; with that left on, the truck would drive
    // away and the check for leftover speed would mean nothing.
    t.controller->SetInputs(0, 1, 0);
    Seconds(1);
    EXPECT_LT(Distance(t.position(), held), 0.1f) << "released at rest";
    t.controller->SetInputs(1, 0, 0);
    Seconds(2);
    EXPECT_GT(t.speedKmh(), 10);
}

TEST_F(VehicleTest, PlaceTeleportsItAtRestWithItsLoad) {
    Truck t = OnFlat(true);
    DriveTo(t, 20);
    t.controller->SetInputs(0, 1, 0.5f);
    t.controller->Place({50, 0.85f, 300}, Quat::Euler(0, 90, 0));
    EXPECT_EQ(t.position(), (Vec3{50, 0.85f, 300}));
    EXPECT_NEAR(t.controller->heading(), 90, 1e-3f);
    EXPECT_EQ(t.body->velocity(), Vec3{});
    // No step has run since Place, so the goods must have been moved by the call itself and not
    // carried along by the physics.
    EXPECT_EQ(t.GoodsOnBoard(), 6) << "the load came along";
    Seconds(2);
    EXPECT_NEAR(t.speedKmh(), 0, 0.05f);
    EXPECT_LT(Distance(t.position(), {50, 0.85f, 300}), 0.1f);
    EXPECT_EQ(t.GoodsOnBoard(), 6);
    EXPECT_EQ(t.controller->gear(), 1);
}

TEST_F(VehicleTest, WheelObjectsSitOnTheGroundSpinAndSteer) {
    Truck t = OnFlat(false);
    GameObject* front = t.root->FindChild("WheelFL");
    GameObject* rear = t.root->FindChild("WheelRR");
    EXPECT_NEAR(front->transform().position().y, 0.5f, 0.01f) << "a 0.5 m wheel on the ground";
    EXPECT_NEAR(rear->transform().position().x, t.position().x + 1.05f, 0.01f);
    const Quat rest = rear->transform().localRotation;
    t.controller->SetInputs(0.5f, 0, 1);
    Seconds(1);
    EXPECT_NE(rear->transform().localRotation, rest) << "rolling";
    // The front wheel's axle is turned from the truck's by the steering angle (its other axes spin).
    Vec3 axle = t.root->transform().rotation().Inverse() * front->transform().right();
    // Rolling turns the wheel about its own right axis, so that axis shows steering alone. Steered
    // by 30 degrees it points to (0.87, 0, -0.5) in the truck's frame, and atan2(0.5, 0.87) gives
    // 30 back.
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 180 / 3.14159265f, t.controller->steerAngle(), 0.5f);
    EXPECT_NEAR(axle.y, 0, 1e-3f);
    EXPECT_GT(t.controller->steerAngle(), 10);
}

}  // namespace
}  // namespace dh
