// The cameras where the game's scenes place them, fed by fingers through the pages' event step: on
// the vehicle page a drag that begins on the truck turns the stand's view and one that begins on a
// button does not; in a level a drag on the open road swings the follow view round the truck, in
// the driver view the same drag looks round the cab (which shows the road instead of the body's
// shell), and behind the fail page a rig orbits the truck by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "cameras/CameraTouchMovementControl.h"
#include "cameras/TouchRegion.h"
#include "cameras/cameraControl.h"
#include "content/vehicles/CabInterior.h"
#include "game/GameManager.h"
#include "game/TruckFollowCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "tests/frontend/FrontFixture.h"

namespace dh {
namespace {

float Turned(float a, float b) { return std::remainder(b - a, 360.0f); }

class ViewsTest : public test::FrontTest {
protected:
    void TearDown() override {
        events_.reset();
        FrontTest::TearDown();
    }
    void OpenScene(std::string_view scene) {
        events_.reset();
        Open(scene);
        events_ = std::make_unique<ui::EventSystem>(*rt_);
    }
    Input& in() { return rt_->input(); }
    // A finger dragged from `from` by `by` over `frames` frames, then lifted, with the pointer axes
    // reading the motion meanwhile as a host's would (a tenth of the pixels).
    void Drag(Vec2 from, Vec2 by, int frames = 6) {
        in().TouchBegin(7, from);
        in().SetPrimaryPointer(true, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const Vec2 at = from + by * (static_cast<float>(i) / static_cast<float>(frames));
            in().TouchMove(7, at);
            in().SetPrimaryPointer(true, at);
            in().SetPointerAxes(by.x / static_cast<float>(frames) * 0.1f, by.y / static_cast<float>(frames) * 0.1f);
            Frames(1);
        }
        in().SetPointerAxes(0, 0);
        in().TouchEnd(7);
        in().SetPrimaryPointer(false, from + by);
        Frames(1);
    }
    std::unique_ptr<ui::EventSystem> events_;
};

TEST_F(ViewsTest, OnTheVehiclePageADragOnTheTruckTurnsTheViewAndOneOnAButtonDoesNot) {
    SeedFirstRun();
    OpenScene("LevelsSelection");
    GameObject& rig = One("StandRig");
    ASSERT_NE(rig.GetComponent<CameraTouchMovementControl>(), nullptr);
    const Rect area = One("StandTouchArea").GetComponent<Widget>()->ScreenRect();
    EXPECT_LE(area.x, 0.40f * kCanvasSize.x);
    EXPECT_GE(area.x + area.w, 0.65f * kCanvasSize.x);
    EXPECT_LE(area.y, 0.40f * kCanvasSize.y);
    EXPECT_GE(area.y + area.h, 0.60f * kCanvasSize.y);

    float yaw = rig.transform().eulerAngles().y;
    Drag({960, 560}, {240, 0});
    EXPECT_GT(Turned(yaw, rig.transform().eulerAngles().y), 20) << "dragged right: turned";
    Seconds(3);  // the turn dies away

    GameObject& next = One("NextBtn");
    yaw = rig.transform().eulerAngles().y;
    const Vec2 onNext = ui::CentreOf(next);
    ASSERT_EQ(ui::EventSystem::PointerTarget(onNext), &next);
    Drag(onNext, {-600, 0});
    Frames(5);
    EXPECT_NEAR(Turned(yaw, rig.transform().eulerAngles().y), 0, 0.5f) << "a drag from a button turns nothing";
}

class LevelViewsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        SeedFirstRun();
        Prefs::SetInt("Tutorial", 1);
        OpenScene("Playarea");
        Seconds(3.2);  // past the opening cameras
        ASSERT_TRUE(Shown("FollowCamera"));
        camera = &One("FollowCamera");
    }
    float Heading() const {
        const Vec3 f = camera->transform().forward();
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    }
    static GameManager& gm() { return *GameManager::mee; }
    bool DrawsBody() const {
        const Camera* view = camera ? camera->GetComponent<Camera>() : nullptr;
        if (!view) throw std::runtime_error("the follow camera has no camera");
        return view->cullingMask & (1u << content::fleet::kBodyLayer);
    }
    GameObject* camera = nullptr;
};

TEST_F(LevelViewsTest, ADragOnTheRoadSwingsTheFollowViewRoundTheTruckUntilTheViewIsChosenAgain) {
    const float before = Heading();
    Drag({960, 540}, {300, 0});
    Seconds(2);
    const float swung = Turned(before, Heading());
    EXPECT_GT(std::fabs(swung), 15) << "the view looks at the truck from another side";
    EXPECT_TRUE(DrawsBody());
    Press("CameraBtn");
    Press("CameraBtn");  // driver view and back: behind the truck again
    Seconds(2);
    EXPECT_NEAR(Turned(before, Heading()), 0, 3);
}

TEST_F(LevelViewsTest, TheDriverViewSitsAtTheEyeShowsTheCabAndADragLooksRound) {
    Press("CameraBtn");
    Frames(2);
    ASSERT_TRUE(Shown("Cockpit"));
    auto* look = camera->GetComponent<cameraControl>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isActiveAndEnabled());
    EXPECT_FALSE(DrawsBody()) << "the body's shell would hide the road";
    GameObject* eye = GameObject::FindWithTag("DriverCam");
    ASSERT_NE(eye, nullptr);
    EXPECT_LT(Distance(camera->transform().position(), eye->transform().position()), 0.05f);
    const float ahead = Heading();
    EXPECT_NEAR(Turned(ahead, [&] {
                    const Vec3 f = eye->transform().forward();
                    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
                }()),
                0, 1)
        << "looking ahead";

    Drag({960, 540}, {200, 0});
    Seconds(1);
    EXPECT_GT(Turned(ahead, Heading()), 20) << "dragged right: looks right";
    EXPECT_FALSE(cameraControl::SwipeStart.get()) << "the lift ends the swipe";

    Press("CameraBtn");
    Frames(2);
    EXPECT_FALSE(look->isActiveAndEnabled());
    EXPECT_TRUE(DrawsBody());
}

TEST_F(LevelViewsTest, BehindTheFailPageARigOrbitsTheTruckByItself) {
    GameObject& rig = One("LevelFailCamRig");
    EXPECT_FALSE(rig.activeInHierarchy());
    gm().ShowresumePage();
    gm().ButtonClickEvents("CloseBtn");
    Frames(1);
    ASSERT_TRUE(Shown("LevelFailPopup"));
    EXPECT_TRUE(rig.activeInHierarchy());
    EXPECT_EQ(Camera::main(), One("LevelFailCamera").GetComponent<Camera>());
    EXPECT_LT(Distance(rig.transform().position(), GameObject::FindWithTag("Player")->transform().position()), 3);
    const float yaw = rig.transform().eulerAngles().y;
    Frames(30);
    EXPECT_GT(Turned(yaw, rig.transform().eulerAngles().y), 10);
    EXPECT_EQ(TouchRegion::Instance, One("LevelFailPopup").GetComponent<TouchRegion>());
}

}  // namespace
}  // namespace dh
