// The touch and look-around cameras, fed through the input state and the pages' event step as every
// host feeds them: the orbit rig's drag, inertia, pitch limits and auto-orbit; the touch area's
// finger rules; the look-around's smoothing (converging without overshoot, alike at any frame
// rate), its clamp and its fixed place; the swipe turner; the published pointer motion and the turn
// that dies away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "cameras/CameraRotate.h"
#include "cameras/CameraTouchMovementControl.h"
#include "cameras/FirstPersonCamera.h"
#include "cameras/InputManager.h"
#include "cameras/TouchRegion.h"
#include "cameras/cameraControl.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"
#include "tests/support/LogCapture.h"

namespace dh {
namespace {

constexpr double kStep = 1.0 / 60;

// The difference b − a of two angles in degrees, −180 … 180.
float Turned(float a, float b) { return std::remainder(b - a, 360.0f); }

// A camera, the orbit rig (pitch 40°, yaw 30°) and the touch area: the middle of the screen,
// x 660 … 1260, y 340 … 740.
void BuildRigScene() {
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().SetEulerAngles({40, 30, 0});
    rig->AddComponent<CameraTouchMovementControl>();
    GameObject* area = GameObject::Create("Area");
    area->AddComponent<Image>().size = {600, 400};
    area->AddComponent<TouchRegion>();
}

class OrbitRigTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Stand", BuildRigScene}}}};
    ui::EventSystem events{rt};
    test::LogCapture log;
    CameraTouchMovementControl* rig = nullptr;

    void SetUp() override {
        ASSERT_TRUE(rt.LoadSceneNow("Stand"));
        rig = CameraTouchMovementControl::Instance;
        ASSERT_NE(rig, nullptr);
        Frame();
    }
    void Frame() { rt.Frame(kStep); }
    Input& in() { return rt.input(); }
    Vec3 angles() const { return rig->transform().eulerAngles(); }
};

TEST_F(OrbitRigTest, ADragTurnsTheRigTwiceAFrameAndTheTurnDiesAwayAfterTheLift) {
    EXPECT_EQ(Camera::main()->CullDistance(19), 50) << "small props are culled near the rig";
    in().TouchBegin(1, {900, 500});
    Frame();
    EXPECT_EQ(rig->rotationFingerId, 1);
    EXPECT_FALSE(rig->StoreFingerID);
    EXPECT_TRUE(TouchRegion::Instance->ControlsPressed);
    EXPECT_TRUE(log.Has("Controls Pressed::True"));

    float yaw = angles().y;
    in().TouchMove(1, {1000, 500});  // 100 pixels right in one frame
    Frame();
    EXPECT_NEAR(Turned(yaw, angles().y), 9.5f + 9.025f, 1e-3f) << "the touch step, then the inertia step";
    // The finger stays: two applications a frame, each 0.95 of the one before.
    float step = 9.025f;
    for (int i = 0; i < 3; ++i) {
        yaw = angles().y;
        Frame();
        const float expected = step * 0.95f + step * 0.95f * 0.95f;
        EXPECT_NEAR(Turned(yaw, angles().y), expected, 1e-3f);
        step *= 0.95f * 0.95f;
    }
    in().TouchEnd(1);
    Frame();  // the lift: the touch gives up its role, the inertia step still runs
    step *= 0.95f;
    EXPECT_TRUE(rig->StoreFingerID);
    EXPECT_EQ(rig->rotationFingerId, -1);
    for (int i = 0; i < 3; ++i) {
        yaw = angles().y;
        Frame();
        step *= 0.95f;
        EXPECT_NEAR(Turned(yaw, angles().y), step, 1e-3f) << "one application a frame after the lift";
    }
    EXPECT_NEAR(angles().z, 0, 1e-3f);
}

TEST_F(OrbitRigTest, OnlyATouchBeginningOnTheAreaTakesTheDragAndNoSecondOneTakesItOver) {
    const float yaw = angles().y;
    in().TouchBegin(1, {200, 200});  // outside the area
    Frame();
    in().TouchMove(1, {600, 200});
    Frame();
    EXPECT_EQ(rig->rotationFingerId, -1);
    EXPECT_NEAR(Turned(yaw, angles().y), 0, 1e-4f);
    in().TouchEnd(1);
    Frame();

    in().TouchBegin(2, {900, 500});
    Frame();
    in().TouchBegin(3, {1000, 500});  // a second finger on the area
    Frame();
    EXPECT_EQ(rig->rotationFingerId, 2);
}

TEST_F(OrbitRigTest, AfterTheAreaIsReleasedWithTwoFingersDownNoneHoldsTheDragUntilOneIsLeft) {
    in().TouchBegin(1, {900, 500});
    Frame();
    in().TouchBegin(2, {200, 200});
    Frame();
    ASSERT_EQ(rig->rotationFingerId, 1);
    // A third finger lands on the area and lifts while two stay: the area is released.
    in().TouchBegin(3, {1000, 600});
    Frame();
    in().TouchEnd(3);
    Frame();
    EXPECT_TRUE(TouchRegion::Instance->ControlsReleased);
    EXPECT_EQ(rig->rotationFingerId, -1) << "every touch gives up its role while released";
    in().TouchMove(1, {1100, 500});
    Frame();
    EXPECT_EQ(rig->rotationFingerId, -1);
    in().TouchEnd(2);
    Frame();
    Frame();
    EXPECT_FALSE(TouchRegion::Instance->ControlsReleased) << "cleared once at most one touch is left";
}

TEST_F(OrbitRigTest, PitchStaysWithinItsLimitsWhateverTheDrag) {
    for (float dy : {-900.0f, 900.0f, -40.0f}) {
        SCOPED_TRACE(dy);
        in().TouchBegin(1, {900, 500});
        Frame();
        for (int i = 0; i < 5; ++i) {
            in().TouchMove(1, {900, 500 + dy * static_cast<float>(i + 1) / 5});
            Frame();
            EXPECT_GE(angles().x, 10 - 1e-3f);
            EXPECT_LE(angles().x, 80 + 1e-3f);
        }
        in().TouchEnd(1);
        for (int i = 0; i < 30; ++i) Frame();
    }
    // Dragging up lowers the pitch: the long drag up left it at the lower limit, the short one down
    // only raised it a little.
    EXPECT_GT(angles().x, 10);
}

TEST_F(OrbitRigTest, TheAutoOrbitTurnsSteadilyUntilThePitchReachesItsLimit) {
    rig->LevelFailRoateCam = true;
    rig->xOffset = rig->yOffset = 0;
    Vec3 before = angles();
    Frame();
    // The auto-orbit application, then the inertia one.
    EXPECT_NEAR(Turned(before.y, angles().y), 0.285f + 0.27075f, 1e-4f);
    EXPECT_NEAR(angles().x - before.x, -(0.27f + 0.243f), 1e-4f);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_NEAR(angles().x, 10, 1e-3f);
    before = angles();
    Frame();
    EXPECT_NEAR(Turned(before.y, angles().y), 0.285f + 0.27075f, 1e-3f) << "the yaw goes on";
}

TEST_F(OrbitRigTest, TheFixedViewAndThePositionEasing) {
    rig->SetCameraPosition();
    EXPECT_NEAR(angles().x, 25, 1e-3f);
    EXPECT_NEAR(std::remainder(angles().y, 360.0f), 0, 1e-3f);
    EXPECT_TRUE(log.Has("Camera angles is here "));

    rig->targetPos = {0, 0, -10};
    Frame();
    // A sixtieth of a second at 2 per second: a thirtieth of the way.
    EXPECT_NEAR(rig->transform().localPosition.z, -10.0f / 30, 1e-3f);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_NEAR(rig->transform().localPosition.z, -10, 1e-3f);
}

// ---- the look-around ------------------------------------------------------------------------------

TEST(CameraControlMaths, ClampAngleWrapsOnceThenClamps) {
    const struct {
        float angle, expected;
    } cases[] = {{95, 80}, {-400, -20}, {-380, -20}, {400, 40}, {30, 30}, {-10, -10}, {750, 80}, {-730, -20}};
    for (auto c : cases) EXPECT_FLOAT_EQ(cameraControl::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
    EXPECT_FLOAT_EQ(cameraControl::ClampAngle(-400, -90, 80), -40) << "wrapped once, then within the limits";
}

// The angle after `seconds` of smoothing from 0 towards 10 at `hz` frames a second.
float Smoothed(double hz, double seconds, float smoothTime, float& velocity, bool& overshot) {
    float v = 0;
    velocity = 0;
    overshot = false;
    const int frames = static_cast<int>(std::lround(seconds * hz));
    for (int i = 0; i < frames; ++i) {
        v = cameraControl::SmoothDamp(v, 10, velocity, smoothTime, static_cast<float>(1.0 / hz));
        overshot = overshot || v > 10 + 1e-5f;
    }
    return v;
}

TEST(CameraControlMaths, TheSmoothingConvergesWithoutOvershootAlikeAtAnyFrameRate) {
    float velocity = 0;
    bool overshot = false;
    const float at60 = Smoothed(60, 0.3, 0.3f, velocity, overshot);
    EXPECT_GT(at60, 5.5f) << "most of the gap closed within about the smoothing time";
    EXPECT_LT(at60, 10);
    for (double hz : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(hz);
        for (double seconds : {1.0 / 6, 1.0 / 3, 2.0 / 3, 1.5}) {  // whole frames at every rate
            const float v = Smoothed(hz, seconds, 0.3f, velocity, overshot);
            EXPECT_NEAR(v, Smoothed(60, seconds, 0.3f, velocity, overshot), 0.05f) << seconds << " s";
        }
        EXPECT_NEAR(Smoothed(hz, 3, 0.3f, velocity, overshot), 10, 1e-3f);
        EXPECT_FALSE(overshot);
        EXPECT_NEAR(velocity, 0, 1e-2f) << "at rest";
    }
    // A step far longer than the smoothing time lands at the target, never past it.
    float v2 = 0;
    const float long1 = cameraControl::SmoothDamp(0, 10, v2, 0.3f, 5.0f);
    EXPECT_NEAR(long1, 10, 0.05f);
    EXPECT_LE(long1, 10);
    EXPECT_LE(cameraControl::SmoothDamp(long1, 10, v2, 0.3f, 5.0f), 10);
    float v3 = 1.5f;
    EXPECT_FLOAT_EQ(cameraControl::SmoothDamp(4, 10, v3, 0.3f, 0), 4) << "no time, no change";
}

GameObject* g_look = nullptr;

void BuildLookScene() {
    g_look = GameObject::Create("Head");
    g_look->transform().SetEulerAngles({10, 90, 0});
    g_look->AddComponent<Camera>();
    auto& look = g_look->AddComponent<cameraControl>();
    look.xSpeed = 5;
    look.ySpeed = 5;
    look.target = {1, 2, 3};
    GameObject* turned = GameObject::Create("Turned");
    turned->transform().SetEulerAngles({20, 0, 15});
    auto& fp = GameObject::Create("Swiper")->AddComponent<FirstPersonCamera>();
    fp.MParent = turned;
}

class LookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStatics();
        ASSERT_TRUE(rt.LoadSceneNow("Cab"));
        look = cameraControl::mee;
        ASSERT_NE(look, nullptr);
    }
    void TearDown() override { ResetProcessStatics(); }
    void Frame() { rt.Frame(kStep); }
    void Pointer(float dx, float dy) {
        rt.input().SetPrimaryPointer(dx != 0 || dy != 0, {960, 540});
        rt.input().SetPointerAxes(dx, dy);
    }
    Runtime rt{RuntimeConfig{{{"Cab", BuildLookScene}}}};
    cameraControl* look = nullptr;
};

TEST_F(LookTest, ItStartsAtItsAnglesAndTurnsWithThePointerOnlyWhileSwiping) {
    Frame();
    EXPECT_NEAR(look->x, 90, 1e-3f);
    EXPECT_NEAR(look->y, 10, 1e-3f);
    EXPECT_LT(look->tempX, 90) << "the view turns from (0, 0) to the start angles";
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(look->tempX, 90, 0.01f);

    Pointer(2, 0);
    Frame();
    EXPECT_NEAR(look->x, 90, 1e-3f) << "swiping is off: the pointer changes nothing";
    look->SwipeEnable();
    Frame();
    EXPECT_NEAR(look->x, 100, 1e-3f) << "\"Mouse X\" 2 at 5 degrees a unit";
    Pointer(0, 0);
    for (int i = 0; i < 18; ++i) Frame();  // 0.3 s
    EXPECT_GT(look->tempX, 95) << "most of the gap closed within about 0.3 s";
    look->SwipeDisable();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(look->tempX, 100, 0.01f) << "swiping off, the view still settles";

    // The camera sits at its point whatever it looks at.
    EXPECT_LT(Distance(g_look->transform().position(), Vec3{1, 2, 3}), 1e-4f);
    EXPECT_NEAR(g_look->transform().eulerAngles().z, 0, 1e-3f);
}

TEST_F(LookTest, ThePitchTargetIsClampedForTheNextFrame) {
    Frame();
    look->SwipeEnable();
    Pointer(0, -17);  // down the screen raises the pitch: 10 + 85 = 95
    Frame();
    Pointer(0, 0);
    EXPECT_FLOAT_EQ(look->y, 80);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_NEAR(look->tempY, 80, 0.01f);
    EXPECT_NEAR(g_look->transform().eulerAngles().x, 80, 0.05f);
}

TEST_F(LookTest, FirstPersonSwipesTurnTheirObjectAboutTheVerticalOnly) {
    auto* fp = GameObject::Find("Swiper")->GetComponent<FirstPersonCamera>();
    GameObject* turned = GameObject::Find("Turned");
    Pointer(3, 1);
    Frame();
    EXPECT_NEAR(turned->transform().eulerAngles().x, 20, 1e-3f) << "off: nothing changes";
    fp->SwipeEnabler();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(fp->yaw, 12) << "6 a frame at 2 a unit";
    const Vec3 e = turned->transform().eulerAngles();
    EXPECT_NEAR(e.y, 12, 1e-3f);
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    fp->SwipeDisable();
    Frame();
    EXPECT_FLOAT_EQ(fp->yaw, 12);
}

// ---- published pointer motion -------------------------------------------------------------------

GameObject* g_turntable = nullptr;
bool g_withPublisher = true;

void BuildTurntable() {
    if (g_withPublisher) GameObject::Create("Input")->AddComponent<InputManager>();
    g_turntable = GameObject::Create("Turntable");
    g_turntable->AddComponent<CameraRotate>()._lerpRate = 0.1f;
}

class TurntableTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProcessStatics(); }
    void Start(bool publisher) {
        ResetProcessStatics();
        g_withPublisher = publisher;
        rt = std::make_unique<Runtime>(RuntimeConfig{{{"Menu", BuildTurntable}}});
        ASSERT_TRUE(rt->LoadSceneNow("Menu"));
        rt->Frame(kStep);
    }
    float Yaw() const { return g_turntable->transform().eulerAngles().y; }
    std::unique_ptr<Runtime> rt;
};

TEST_F(TurntableTest, ATurnDiesAwayByTheLerpRateEachFrame) {
    Start(true);
    auto* turn = g_turntable->GetComponent<CameraRotate>();
    turn->Rotate(10, 55);  // the vertical motion has no effect
    const float expected[] = {9, 8.1f, 7.29f};
    for (float e : expected) {
        const float before = Yaw();
        rt->Frame(kStep);
        EXPECT_NEAR(Turned(before, Yaw()), e, 1e-3f);
    }
    for (int i = 0; i < 400; ++i) rt->Frame(kStep);
    const float rest = Yaw();
    rt->Frame(kStep);
    EXPECT_NEAR(Turned(rest, Yaw()), 0, 1e-4f) << "at rest";
    EXPECT_NEAR(Turned(0, Yaw()), 90, 0.01f) << "in all, 9 + 8.1 + 7.29 + … = 90 degrees";
}

TEST_F(TurntableTest, ThePublisherFeedsItWhileThePointerIsHeldAndLogsEachPublication) {
    test::LogCapture log;
    Start(true);
    const float before = Yaw();
    rt->input().SetPointerAxes(4, 1);
    rt->Frame(kStep);  // not held: nothing is published
    EXPECT_FALSE(InputManager::isMoved.get());
    EXPECT_NEAR(Turned(before, Yaw()), 0, 1e-4f);
    rt->input().SetPrimaryPointer(true, {100, 100});
    rt->Frame(kStep);
    EXPECT_TRUE(InputManager::isMoved.get());
    EXPECT_TRUE(log.Has("move mouse::True"));
    EXPECT_NEAR(Turned(before, Yaw()), 4 * 0.9f, 1e-3f);
    auto* publisher = GameObject::Find("Input")->GetComponent<InputManager>();
    EXPECT_FLOAT_EQ(publisher->_xMovement, 4);
    EXPECT_FLOAT_EQ(publisher->_yMovement, 1);

    // A subscriber of its own hears the same motion until it lets go.
    float heard = 0;
    {
        Connection c = InputManager::Subscribe([&](float dx, float) { heard += dx; });
        rt->Frame(kStep);
    }
    rt->Frame(kStep);
    EXPECT_FLOAT_EQ(heard, 4);
}

TEST_F(TurntableTest, WithoutAPublisherItStaysStill) {
    Start(false);
    const float before = Yaw();
    rt->input().SetPrimaryPointer(true, {100, 100});
    rt->input().SetPointerAxes(4, 1);
    for (int i = 0; i < 10; ++i) rt->Frame(kStep);
    EXPECT_NEAR(Turned(before, Yaw()), 0, 1e-4f);
}

}  // namespace
}  // namespace dh
