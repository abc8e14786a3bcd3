// The follow camera: behind and above its vehicle, easing after it, and open to a subclass.
#include <gtest/gtest.h>

#include "platform/physics/VehicleFollowCamera.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

// What the game's camera does: keeps its own target field and hands it over when asked to follow.
class GameCamera : public Behaviour<GameCamera, VehicleFollowCamera> {
  public:
    GameObject* Target = nullptr;
    int follows = 0;
    void Follow() override {
        ++follows;
        SetTarget(Target);
        VehicleFollowCamera::Follow();
    }
};

class CameraTest : public test::PhysicsTest {};

TEST_F(CameraTest, FollowTakesTheVehicleFromItsTargetAndEasesAfterIt) {
    Ground();
    test::Truck t = test::MakeTruck({0, 1, 0});
    GameObject* driverCam = GameObject::Create("DriverCam", t.root);
    driverCam->transform().localPosition = {0, 2, 1};
    GameObject* camObject = GameObject::Create("Camera");
    auto& cam = camObject->AddComponent<GameCamera>();
    cam.Target = driverCam;
    cam.Follow();
    EXPECT_EQ(cam.follows, 1);
    EXPECT_EQ(cam.vehicle(), t.root) << "the truck, not the point on it";
    Vec3 p = camObject->transform().position();
    EXPECT_NEAR(p.z, -cam.distance, 1e-3f) << "behind";
    EXPECT_NEAR(p.y, 1 + cam.height, 1e-3f) << "above";
    EXPECT_GT(camObject->transform().forward().z, 0.9f) << "looking at the truck";

    // The truck turns about and drives off: the camera swings round behind it, in its own time.
    Seconds(1);
    t.controller->Place({0, 0.85f, 0}, Quat::Euler(0, 180, 0));
    rt.Frame(1.0 / 60);
    Vec3 soon = camObject->transform().position();
    EXPECT_LT(soon.z, -1) << "not there at once";
    for (int i = 0; i < 240; ++i) rt.Frame(1.0 / 60);
    p = camObject->transform().position();
    EXPECT_NEAR(p.z, cam.distance, 0.3f) << "behind the turned truck";
    EXPECT_LT(camObject->transform().forward().z, -0.9f);

    // Paused, it stays.
    Time::SetTimeScale(0);
    t.root->transform().localPosition += Vec3{10, 0, 0};
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
    EXPECT_EQ(camObject->transform().position(), p);
    Time::SetTimeScale(1);

    // Its vehicle gone, it stays where it was.
    Destroy(t.root);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(cam.vehicle(), nullptr);
    rt.Frame(1.0 / 60);
}

}  // namespace
}  // namespace dh
