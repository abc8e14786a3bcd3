// The driver's controls from the player's devices: keys and on-screen controls ramp in and out as a
// stick would, the brake control brakes and never reverses, a controller's stick acts as it is,
// idle devices leave a script's `drive` alone, and the on-screen controls show only while the
// player last used a pointer.
#include <gtest/gtest.h>

#include "game/DriveInput.h"
#include "game/DriverControls.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"

namespace dh {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr float kDt = 1.0f / 60;

TEST(DriverControlsRamp, MovesAtItsRatesAndStopsAtTheTarget) {
    struct Case {
        const char* what;
        float current, target, expected;
    };
    // Rate 3 away from rest, 6 back towards it, over 0.1 s: 0.3 out, 0.6 back.
    const Case cases[] = {
        {"away from rest", 0, 1, 0.3f},
        {"away, to the left", -0.5f, -1, -0.8f},
        {"stops at the target", 0.9f, 1, 1},
        {"back towards rest", 1, 0, 0.4f},
        {"back, stops at rest", 0.2f, 0, 0},
        {"back, stops at a target short of rest", 1, 0.7f, 0.7f},
        {"to the other side: back to rest first", 0.4f, -1, 0},
        {"from rest to the other side", 0, -1, -0.3f},
        {"at the target", 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DriverControls::Ramp(c.current, c.target, 3, 6, 0.1f), c.expected) << c.what;
    EXPECT_FLOAT_EQ(DriverControls::Ramp(0.5f, 1, 3, 6, 0), 0.5f) << "no time, no change";
}

GameObject* g_group = nullptr;

// Four on-screen controls in a row across the middle of the canvas, and the driver's controls.
void BuildScene() {
    GameObject* player = GameObject::Create("Player");
    auto& controls = player->AddComponent<DriverControls>();
    g_group = GameObject::Create("DriveControls");
    const char* names[] = {"SteerLeftBtn", "SteerRightBtn", "ThrottleBtn", "BrakeBtn"};
    Ref<DriveButton>* refs[] = {&controls.SteerLeftBtn, &controls.SteerRightBtn, &controls.ThrottleBtn,
                                &controls.BrakeBtn};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = GameObject::Create(names[i], g_group);
        o->transform().localPosition = {-600.0f + 400.0f * static_cast<float>(i), 0, 0};
        o->AddComponent<Image>().size = {200, 200};
        *refs[i] = &o->AddComponent<DriveButton>();
    }
    controls.OnScreenControls = g_group;
}

Vec2 CentreOfControl(int i) { return {960 - 600.0f + 400.0f * static_cast<float>(i), 540}; }

class DriverControlsTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Level", BuildScene}}}};
    ui::EventSystem events{rt};
    DriverControls* controls = nullptr;

    void SetUp() override {
        ResetProcessStatics();
        ASSERT_TRUE(rt.LoadSceneNow("Level"));
        controls = GameObject::Find("Player")->GetComponent<DriverControls>();
        Frames(1);
    }
    void TearDown() override { ResetProcessStatics(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kStep);
    }
    Input& in() { return rt.input(); }
    void Finger(int control, bool down) {
        if (down)
            in().TouchBegin(10 + control, CentreOfControl(control));
        else
            in().TouchEnd(10 + control);
    }
};

TEST_F(DriverControlsTest, AKeyRampsSteeringInAndOutInsteadOfJumpingToFullLock) {
    in().SetKey("right", true);
    Frames(1);
    EXPECT_NEAR(DriveInput::steer.get(), controls->steerRate * kDt, 1e-4f);
    Frames(5);
    EXPECT_NEAR(DriveInput::steer.get(), 6 * controls->steerRate * kDt, 1e-4f);
    Frames(60);
    EXPECT_FLOAT_EQ(DriveInput::steer.get(), 1);
    in().SetKey("right", false);
    Frames(1);
    EXPECT_NEAR(DriveInput::steer.get(), 1 - controls->steerReturnRate * kDt, 1e-4f);
    Frames(60);
    EXPECT_FLOAT_EQ(DriveInput::steer.get(), 0);

    in().SetKey("w", true);
    Frames(3);
    EXPECT_NEAR(DriveInput::throttle.get(), 3 * controls->throttleRate * kDt, 1e-4f);
    in().SetKey("w", false);
    in().SetKey("s", true);  // reverse: through rest to the other side
    Frames(120);
    EXPECT_FLOAT_EQ(DriveInput::throttle.get(), -1);
}

TEST_F(DriverControlsTest, OnScreenControlsFeedTheSameControlsAndTheBrakeNeverReverses) {
    Finger(2, true);  // throttle
    Finger(0, true);  // and steer left, with another finger
    Frames(90);
    EXPECT_FLOAT_EQ(DriveInput::throttle.get(), 1);
    EXPECT_FLOAT_EQ(DriveInput::steer.get(), -1);
    Finger(2, false);
    Finger(0, false);
    Finger(3, true);  // brake
    Frames(90);
    EXPECT_FLOAT_EQ(DriveInput::brake.get(), 1);
    EXPECT_FLOAT_EQ(DriveInput::throttle.get(), 0);
    EXPECT_FLOAT_EQ(DriveInput::steer.get(), 0);
    Finger(3, false);
    Frames(60);
    EXPECT_FLOAT_EQ(DriveInput::brake.get(), 0);
}

TEST_F(DriverControlsTest, IdleDevicesLeaveWhatAScriptSetAndAStickActsAsItIs) {
    DriveInput::Set(0.5f, 0, -0.25f);  // as a script's `drive` sets them
    Frames(3);
    EXPECT_EQ(DriveInput::throttle.get(), 0.5f);
    EXPECT_EQ(DriveInput::steer.get(), -0.25f);

    in().SetAxis("Pad Stick X", 0.4f);
    in().SetAxis("Pad Right Trigger", 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(DriveInput::steer.get(), 0.4f);
    EXPECT_FLOAT_EQ(DriveInput::throttle.get(), 0.7f);
}

TEST_F(DriverControlsTest, TheOnScreenControlsShowWhileThePlayerLastUsedAPointer) {
    EXPECT_TRUE(g_group->activeSelf());  // every run starts by pointer
    Finger(2, true);
    Frames(10);
    in().SetKey("up", true);
    Frames(1);
    EXPECT_FALSE(g_group->activeSelf());
    EXPECT_FALSE(controls->ThrottleBtn->held());  // a hidden control lets go of its finger
    in().SetKey("up", false);
    Finger(2, false);
    in().TouchBegin(20, {960, 900});
    Frames(1);
    EXPECT_TRUE(g_group->activeSelf());
    in().TouchEnd(20);
    in().SetAxis("Pad Stick X", -0.8f);  // a controller's stick pushed from rest
    Frames(1);
    EXPECT_FALSE(g_group->activeSelf());
    in().SetAxis("Pad Stick X", -0.9f);
    in().TouchBegin(21, {960, 900});
    Frames(1);
    EXPECT_TRUE(g_group->activeSelf());  // a stick held over isn't used again; the touch is last
}

}  // namespace
}  // namespace dh
