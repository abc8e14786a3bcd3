// What the host draws: per-renderer material instances, the camera's projection, screen mapping
// and culling, the main camera, the sun, and each scene's own lighting, fog and sky.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/GameObject.h"

namespace dh::test {
namespace {

TEST(MeshRenderer, EachTrucksPaintIsItsOwnWhileSharedMaterialsStayShared) {
    Runtime rt(Scenes());
    auto paint = Material::Make("TruckPaint", {1, 1, 1, 1});
    Template truck("Truck");
    GameObject* body = GameObject::Create("Body", &truck.root());
    body->AddComponent<MeshRenderer>(Share(Primitives::Box({2, 1, 4})), paint);

    GameObject* a = Instantiate(truck.root());
    GameObject* b = Instantiate(truck.root());
    GameObject* c = Instantiate(truck.root());
    auto& ra = *a->FindChild("Body")->GetComponent<MeshRenderer>();
    auto& rb = *b->FindChild("Body")->GetComponent<MeshRenderer>();
    auto& rc = *c->FindChild("Body")->GetComponent<MeshRenderer>();
    const auto blue = TextureGen::Solid(4, 4, {0, 0, 1, 1}, "Blue");
    const auto stripes = TextureGen::Stripes(4, 4, {1, 1, 0, 1}, {0, 0, 0, 1}, 2, TextureGen::StripeDirection::Vertical);
    ra.material().mainTexture = blue;
    rb.material().mainTexture = stripes;

    EXPECT_EQ(ra.DrawMaterial(0).mainTexture, blue);
    EXPECT_EQ(rb.DrawMaterial(0).mainTexture, stripes);
    EXPECT_EQ(rc.DrawMaterial(0).mainTexture, nullptr);
    EXPECT_EQ(paint->mainTexture, nullptr) << "the shared material was painted";
    EXPECT_TRUE(ra.HasOwnMaterial());
    EXPECT_FALSE(rc.HasOwnMaterial());
    EXPECT_EQ(rc.sharedMaterial(), paint);

    // A change to the shared material shows wherever it is still shared, and only there.
    paint->color = {0, 1, 0, 1};
    EXPECT_EQ(rc.DrawMaterial(0).color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(ra.DrawMaterial(0).color, (Color{1, 1, 1, 1}));
    // The instance is made once: further calls change the same one.
    ra.material().color = {1, 0, 0, 1};
    EXPECT_EQ(ra.DrawMaterial(0).mainTexture, blue);
    EXPECT_EQ(ra.DrawMaterial(0).color, (Color{1, 0, 0, 1}));

    // A clone of a painted truck starts with its paint, and repaints only itself.
    GameObject* d = Instantiate(*a);
    auto& rd = *d->FindChild("Body")->GetComponent<MeshRenderer>();
    EXPECT_EQ(rd.DrawMaterial(0).mainTexture, blue);
    rd.material().mainTexture = stripes;
    EXPECT_EQ(ra.DrawMaterial(0).mainTexture, blue);

    // Handing a renderer a shared material again drops its instance.
    ra.SetSharedMaterial(paint);
    EXPECT_FALSE(ra.HasOwnMaterial());
    EXPECT_EQ(ra.DrawMaterial(0).color, (Color{0, 1, 0, 1}));
}

TEST(MeshRenderer, SlotsForEachSubmeshAndAPlainDefault) {
    Runtime rt(Scenes());
    GameObject* roadObj = GameObject::Create("Road");
    Primitives::RoadOptions o;
    o.wallHeight = 1;
    auto& road = roadObj->AddComponent<MeshRenderer>();
    road.mesh = Share(Primitives::RoadStrip({{0, 0, 0}, {0, 0, 50}}, o));
    auto asphalt = Material::Make("Road_Summer", {0.3f, 0.3f, 0.3f, 1});
    auto wall = Material::Make("Wall_Summer", {0.8f, 0.7f, 0.6f, 1});
    road.SetSharedMaterials({asphalt, wall});
    EXPECT_EQ(road.materialCount(), road.mesh->submeshCount());
    EXPECT_EQ(road.sharedMaterial(1), wall);
    EXPECT_EQ(road.sharedMaterial(2), nullptr);
    EXPECT_EQ(road.DrawMaterial(2).color, (Color{1, 1, 1, 1}));

    ErrorCapture errors;
    road.material(-1).color = {0, 0, 0, 1};  // refused: slot 0 takes it
    EXPECT_TRUE(errors.Saw("out of range"));
    EXPECT_EQ(road.DrawMaterial(0).color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(asphalt->color, (Color{0.3f, 0.3f, 0.3f, 1}));
}

// A camera at (0, 2, −10) looking along +z, turned a little, on a 1920 × 1080 screen.
Camera& MakeCamera(const char* name = "Cam", float yaw = 10, float pitch = 5) {
    GameObject* o = GameObject::Create(name);
    o->transform().localPosition = {0, 2, -10};
    o->transform().SetLocalEulerAngles({pitch, yaw, 0});
    auto& cam = o->AddComponent<Camera>();
    cam.fieldOfView = 50;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 400;
    return cam;
}

TEST(Camera, ScreenPointsAndRaysRoundTripThroughTheProjection) {
    Runtime rt(Scenes());
    Camera& cam = MakeCamera();
    const Vec3 eye = cam.transform().position();

    // The screen centre is straight ahead.
    const Vec3 ahead = cam.WorldToScreenPoint(eye + cam.transform().forward() * 25);
    ExpectNear(ahead, {960, 540, 25}, 1e-2f);

    const Vec3 points[] = {{3, 1, 20}, {-8, 5, 40}, {0, 0, 0}, {12, -3, 90}, {-1, 2, 0.5f}};
    const Mat4 vp = cam.viewProjectionMatrix();
    for (Vec3 p : points) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f, "screen to world");
        // The ray through that pixel passes through the point.
        const Ray ray = cam.ScreenPointToRay({s.x, s.y});
        const float along = Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Distance(ray.GetPoint(along), p), 2e-3f);
        EXPECT_NEAR(Distance(ray.origin, eye), cam.nearClipPlane / Dot(ray.direction, cam.transform().forward()), 1e-3f);
        // The matrices the host draws with put the point on the same pixel.
        const Vec3 ndc = vp.MultiplyPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 960, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 540, s.y, 0.05f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Depth spans −1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(vp.MultiplyPoint(eye + cam.transform().forward() * 0.5f).z, -1, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint(eye + cam.transform().forward() * 400).z, 1, 1e-4f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint(eye - cam.transform().forward() * 5).z, 0);
    // The top-right corner ray leans right and up by the field of view.
    const Ray corner = cam.ScreenPointToRay({1920, 1080});
    const Vec3 local = cam.transform().rotation().Inverse() * corner.direction;
    EXPECT_NEAR(local.y / local.z, std::tan(25.0f * 3.14159265f / 180), 1e-4f);
    EXPECT_NEAR(local.x / local.z, std::tan(25.0f * 3.14159265f / 180) * 16 / 9, 1e-4f);
}

TEST(Camera, DrawsByMaskLayerDistanceAndViewVolume) {
    Runtime rt(Scenes());
    GameObject* camObj = GameObject::Create("Cam");
    auto& cam = camObj->AddComponent<Camera>();
    cam.farClipPlane = 300;
    cam.layerCullDistances[13] = 50;
    cam.layerCullDistances[19] = 50;
    cam.cullingMask = ~(1u << 5);
    const auto cube = Share(Primitives::Box({2, 2, 2}));

    struct Case {
        const char* name;
        Vec3 position;
        int layer;
        bool seen;
    };
    const Case cases[] = {
        {"near, default layer", {0, 0, 40}, 0, true},
        {"far, default layer", {0, 0, 200}, 0, true},
        {"beyond the far plane", {0, 0, 320}, 0, false},
        {"tree layer inside its distance", {0, 0, 50}, 13, true},  // its near face is at 49
        {"tree layer past its distance", {0, 0, 60}, 13, false},
        {"another short layer, off to the side", {30, 0, 35}, 19, true},
        {"masked-out layer", {0, 0, 10}, 5, false},
        {"behind the camera", {0, 0, -20}, 0, false},
        {"outside the view to the left", {-200, 0, 30}, 0, false},
        {"straddling the edge of the view", {-31.2f, 0, 30}, 0, true},  // the edge is at x = −30.8
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.name);
        o->transform().localPosition = c.position;
        auto& r = o->AddComponent<MeshRenderer>(cube, nullptr);
        r.layer = c.layer;
        renderers.push_back(&r);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cam.Sees(*renderers[i]), cases[i].seen) << cases[i].name;
    std::vector<MeshRenderer*> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].seen) expected.push_back(renderers[i]);
    EXPECT_EQ(cam.VisibleRenderers(), expected);

    // Hidden, disabled or on an inactive object: not drawn.
    renderers[0]->visible = false;
    renderers[1]->SetEnabled(false);
    renderers[3]->gameObject().SetActive(false);
    EXPECT_FALSE(cam.Sees(*renderers[0]));
    EXPECT_FALSE(cam.Sees(*renderers[1]));
    EXPECT_FALSE(cam.Sees(*renderers[3]));
    EXPECT_EQ(MeshRenderer::All().size(), std::size(cases) - 2);

    // A child's bounds go with its parent's scale and turn.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localPosition = {0, 0, 100};
    parent->transform().localScale = {10, 1, 1};
    GameObject* child = GameObject::Create("Child", parent);
    child->transform().localPosition = {1, 0, 0};
    auto& wide = child->AddComponent<MeshRenderer>(cube, nullptr);
    ExpectNear(wide.worldBounds().min, {0, -1, 99}, 1e-4f);
    ExpectNear(wide.worldBounds().max, {20, 1, 101}, 1e-4f);
}

TEST(Camera, TheEnabledCameraOfHighestDepthIsMainAndDrawsLast) {
    Runtime rt(Scenes());
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& start = MakeCamera("StartCamera");
    Camera& follow = MakeCamera("FollowCamera");
    Camera& cockpit = MakeCamera("DriverCam");
    start.depth = 1;
    follow.depth = 0;
    cockpit.depth = 2;
    cockpit.clearFlags = CameraClear::DepthOnly;
    EXPECT_EQ(Camera::main(), &cockpit);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&follow, &start, &cockpit}));
    cockpit.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &start);
    start.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &follow);
    // Equal depths draw in creation order: the later one is on top.
    start.SetEnabled(true);
    start.depth = 0;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&start, &follow}));
    EXPECT_EQ(Camera::main(), &follow);
}

TEST(Light, TheStrongestEnabledLightIsTheSun) {
    Runtime rt(Scenes());
    EXPECT_EQ(Light::Sun(), nullptr);
    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({50, -30, 0});
    auto& sun = s->AddComponent<Light>();
    auto& fill = GameObject::Create("Fill")->AddComponent<Light>();
    fill.intensity = 0.3f;
    fill.shadows = false;
    EXPECT_EQ(Light::Sun(), &sun);
    ExpectNear(sun.direction(), s->transform().forward(), 1e-6f);
    EXPECT_LT(sun.direction().y, 0);  // pitched down: it shines onto the ground
    sun.SetEnabled(false);
    EXPECT_EQ(Light::Sun(), &fill);
    EXPECT_EQ(Light::All().size(), 1u);
}

TEST(SceneLighting, EachSceneStartsFromItsOwnSettings) {
    const auto snowSky = Skybox::Gradient({0.8f, 0.85f, 0.9f, 1}, {1, 1, 1, 1}, {0.9f, 0.9f, 0.95f, 1});
    const RenderSettings* first = nullptr;
    const RenderSettings* second = nullptr;
    Runtime rt(Scenes({
        {"Forest",
         [&] {
             RenderSettings& a = SceneLighting::Edit();
             a.fog = true;
             RenderSettings& b = SceneLighting::Edit();  // the same settings, not a second object
             b.fogEndDistance = 250;
             first = &a;
             second = &b;
         }},
        {"Menu", [] { GameObject::Create("Canvas"); }},
        {"Snow",
         [&] {
             GameObject* o = GameObject::Create("Sky and fog");
             auto& l = o->AddComponent<SceneLighting>();
             l.settings.skybox = snowSky;
             l.settings.ambientLight = {0.6f, 0.6f, 0.7f, 1};
         }},
    }));
    const RenderSettings defaults;

    rt.LoadSceneNow("Forest");
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(SceneLighting::Effective().fog);
    EXPECT_EQ(SceneLighting::Effective().fogEndDistance, 250);
    EXPECT_EQ(first, second);
    EXPECT_EQ(&SceneLighting::Current()->settings, first);
    EXPECT_EQ(SceneLighting::Current()->gameObject().name, "SceneLighting");

    rt.LoadSceneNow("Menu");
    EXPECT_EQ(SceneLighting::Current(), nullptr);
    EXPECT_FALSE(SceneLighting::Effective().fog);
    EXPECT_EQ(SceneLighting::Effective().skybox, defaults.skybox);

    rt.LoadSceneNow("Snow");
    EXPECT_EQ(SceneLighting::Effective().skybox, snowSky);
    EXPECT_EQ(SceneLighting::Effective().ambientLight, (Color{0.6f, 0.6f, 0.7f, 1}));
    EXPECT_FALSE(SceneLighting::Effective().fog);
    // Game code changing the sky mid-level (the snow dressing) edits the scene's own settings.
    SceneLighting::Edit().fog = true;
    EXPECT_TRUE(SceneLighting::Current()->settings.fog);

    // Coming back builds the scene again, with its settings and nothing left from the last visit.
    rt.LoadSceneNow("Forest");
    EXPECT_TRUE(SceneLighting::Effective().fog);
    EXPECT_EQ(SceneLighting::Effective().skybox, defaults.skybox);
}

TEST(RenderSettings, FogThinsTheSurfaceColourWithDistance) {
    RenderSettings s;
    EXPECT_EQ(s.FogFactor(1e6f), 1);  // fog off
    s.fog = true;
    s.fogStartDistance = 100;
    s.fogEndDistance = 300;
    s.fogDensity = 0.01f;
    struct Case {
        FogMode mode;
        float distance, factor;
    };
    const Case cases[] = {
        {FogMode::Linear, 50, 1},
        {FogMode::Linear, 200, 0.5f},
        {FogMode::Linear, 400, 0},
        {FogMode::Exponential, 0, 1},
        {FogMode::Exponential, 100, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 100, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 200, std::exp(-4.0f)},
    };
    for (const Case& c : cases) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.FogFactor(c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
    s.fogMode = FogMode::Linear;
    s.fogColor = {1, 1, 1, 1};
    const Color seen = s.ApplyFog({0, 0, 0, 1}, 200);
    EXPECT_NEAR(seen.r, 0.5f, 1e-5f);
    EXPECT_EQ(seen.a, 1);
}

TEST(Skybox, GradientBandsAndCubeFacesByDirection) {
    const auto sky = Skybox::Gradient({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, 2);
    EXPECT_EQ(sky->Sample({0, 1, 0}), (Color{0, 0, 1, 1}));
    EXPECT_EQ(sky->Sample({0, -5, 0}), (Color{0, 1, 0, 1}));
    EXPECT_EQ(sky->Sample({3, 0, 4}), (Color{1, 1, 1, 1}));
    const Color up30 = sky->Sample({std::cos(0.5236f), std::sin(0.5236f), 0});  // 30° above the horizon
    EXPECT_NEAR(up30.r, 0.25f, 1e-3f);  // 1 − (1 − 0.5)²  of the way to the top colour

    // Six faces: each a solid colour, except +Z, whose right half is red as seen from inside.
    std::array<std::shared_ptr<const Texture>, 6> faces;
    const Color colors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 6; ++i) faces[static_cast<std::size_t>(i)] = TextureGen::Solid(8, 8, colors[i]);
    faces[4] = TextureGen::FromFunction(
        8, 8, [](float u, float) { return u > 0.5f ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1}; }, "FrontHalf");
    faces[0] = TextureGen::FromFunction(
        8, 8, [](float, float v) { return v > 0.5f ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}; }, "RightTopHalf");
    const auto cube = Skybox::Cubemap(faces);
    EXPECT_EQ(cube->Sample({-1, 0.1f, 0}), colors[1]);
    EXPECT_EQ(cube->Sample({0.1f, 1, 0.2f}), colors[2]);
    EXPECT_EQ(cube->Sample({0, -1, 0}), colors[3]);
    EXPECT_EQ(cube->Sample({0.2f, 0, -1}), colors[5]);
    EXPECT_EQ(cube->Sample({0.6f, 0, 1}), (Color{1, 0, 0, 1}));   // looking ahead, to the right
    EXPECT_EQ(cube->Sample({-0.6f, 0, 1}), (Color{0, 0, 0, 1}));  // and to the left
    EXPECT_EQ(cube->Sample({1, 0.6f, 0}), (Color{1, 0, 0, 1}));   // +X face, upper half
    EXPECT_EQ(cube->Sample({1, -0.6f, 0}), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace dh::test
