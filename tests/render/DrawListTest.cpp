// The frame's draw list as the host's renderer receives it: which renderers become items and in
// what order, the views' order and matrices, and the sun's shadow pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/GameObject.h"

namespace dh::test {
namespace {

Camera& LookingAhead(const char* name = "Cam") {
    auto& cam = GameObject::Create(name)->AddComponent<Camera>();
    cam.farClipPlane = 300;
    return cam;  // at the origin, looking along +z
}

MeshRenderer& Put(const char* name, Vec3 at, const std::shared_ptr<const Mesh>& mesh,
                  std::shared_ptr<Material> material) {
    GameObject* o = GameObject::Create(name);
    o->transform().localPosition = at;
    return o->AddComponent<MeshRenderer>(mesh, std::move(material));
}

std::shared_ptr<Material> WithMode(const char* name, RenderMode mode) {
    auto m = Material::Make(name, {1, 1, 1, 1});
    m->renderMode = mode;
    return m;
}

std::string Names(const std::vector<DrawItem>& items) {
    std::string out;
    for (const DrawItem& it : items) out += (out.empty() ? "" : " ") + it.material->name;
    return out;
}

TEST(DrawList, TheSeenRenderersSubmeshesSortedOpaqueCutoutThenGlassFarToNear) {
    Runtime rt(Scenes());
    LookingAhead();
    const auto cube = Share(Primitives::Box({1, 1, 1}));
    const auto other = Share(Primitives::Box({2, 1, 1}));
    auto stone = WithMode("Stone", RenderMode::Opaque);
    auto wood = WithMode("Wood", RenderMode::Opaque);
    auto leaves = WithMode("Leaves", RenderMode::Cutout);
    auto glass = WithMode("Glass", RenderMode::Transparent);

    // Interleaved, so the order comes from the sort; the rocks share a mesh and a material.
    Put("Rock1", {0, 0, 10}, cube, stone);
    Put("Glass near", {1, 0, 8}, cube, glass);
    Put("Bush", {-2, 0, 12}, cube, leaves);
    Put("Crate", {2, 0, 14}, other, wood);
    Put("Glass far", {-1, 0, 40}, cube, glass);
    Put("Rock2", {0, 1, 20}, cube, stone);
    // Left out: behind the camera, hidden, disabled, on an inactive object, without triangles.
    Put("Behind", {0, 0, -10}, cube, stone);
    Put("Hidden", {0, 0, 10}, cube, stone).visible = false;
    Put("Disabled", {0, 0, 10}, cube, stone).SetEnabled(false);
    Put("Inactive", {0, 0, 10}, cube, stone).gameObject().SetActive(false);
    Put("Empty", {0, 0, 10}, Share(Mesh{}), stone);

    DrawList list;
    BuildDrawList(rt, {}, list);
    ASSERT_EQ(list.views.size(), 1u);
    const DrawView& view = list.views[0];
    EXPECT_EQ(view.renderers, 6);
    const std::string opaque = Names(view.items).substr(0, std::string("Stone Stone Wood").size());
    EXPECT_TRUE(opaque == "Stone Stone Wood" || opaque == "Wood Stone Stone") << Names(view.items);
    EXPECT_EQ(Names(view.items).substr(opaque.size()), " Leaves Glass Glass");
    // Glass far to near, each item where its renderer is.
    EXPECT_NEAR(view.items[4].model.MultiplyPoint({0, 0, 0}).z, 40, 1e-5f);
    EXPECT_NEAR(view.items[5].model.MultiplyPoint({0, 0, 0}).z, 8, 1e-5f);
    EXPECT_GT(view.items[4].distance, view.items[5].distance);

    // A renderer with a material per submesh gives an item per submesh; a mirrored one says so.
    GameObject* mirrored = GameObject::Create("Road");
    mirrored->transform().localPosition = {0, -3, 30};
    mirrored->transform().localScale = {-1, 1, 1};
    Primitives::RoadOptions o;
    o.wallHeight = 1;
    auto& road = mirrored->AddComponent<MeshRenderer>();
    road.mesh = Share(Primitives::RoadStrip({{0, 0, -5}, {0, 0, 5}}, o));
    ASSERT_EQ(road.mesh->submeshCount(), 2);
    road.SetSharedMaterials({WithMode("Asphalt", RenderMode::Opaque), WithMode("Wall", RenderMode::Opaque)});
    BuildDrawList(rt, {}, list);
    int roadItems = 0;
    for (const DrawItem& it : list.views[0].items) {
        if (it.mesh != road.mesh) continue;
        ++roadItems;
        EXPECT_TRUE(it.mirrored);
        EXPECT_EQ(it.material, &road.DrawMaterial(it.submesh));
    }
    EXPECT_EQ(roadItems, 2);
    for (const DrawItem& it : list.views[0].items)
        if (it.mesh != road.mesh) {
            EXPECT_FALSE(it.mirrored) << it.material->name;
        }
}

TEST(DrawList, ViewsInDepthOrderWithTheWindowsShapeAndTheirCamerasMatrices) {
    Runtime rt(Scenes());
    Camera& top = LookingAhead("Top");
    top.depth = 1;
    top.clearFlags = CameraClear::DepthOnly;
    Camera& main = LookingAhead("Main");
    main.transform().localPosition = {5, 3, -20};
    main.transform().SetLocalEulerAngles({10, 30, 0});

    DrawListOptions options;
    options.width = 800;
    options.height = 600;
    DrawList list;
    BuildDrawList(rt, options, list);
    ASSERT_EQ(list.views.size(), 2u);
    const DrawView& first = list.views[0];
    EXPECT_EQ(first.clear, CameraClear::Skybox);
    EXPECT_EQ(list.views[1].clear, CameraClear::DepthOnly);
    EXPECT_FALSE(list.views[1].sky);
    // 1080 rows, as many columns as the window's shape gives.
    EXPECT_EQ(main.pixelHeight, 1080);
    EXPECT_EQ(main.pixelWidth, 1440);
    ExpectNear(first.eye, {5, 3, -20}, 1e-6f);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(first.viewProjection.m[i], main.viewProjectionMatrix().m[i]);
    // The sky's screen centre looks along the camera's forward, wherever the camera stands.
    ASSERT_TRUE(first.sky);
    float h[4];
    first.skyInverse.MultiplyHomogeneous({0, 0, 1}, h);
    ExpectNear(Normalized(Vec3{h[0] / h[3], h[1] / h[3], h[2] / h[3]}), main.transform().forward(), 1e-4f);

    // A scene without a sky clears its sky cameras to their colour.
    SceneLighting::Edit().skybox = nullptr;
    BuildDrawList(rt, options, list);
    EXPECT_FALSE(list.views[0].sky);
    EXPECT_EQ(list.lighting.sky, nullptr);
}

TEST(DrawList, TheSunsCastersNearTheCameraWithoutGlass) {
    Runtime rt(Scenes());
    Camera& cam = LookingAhead();
    SceneLighting::Edit().shadowDistance = 50;
    const auto cube = Share(Primitives::Box({1, 1, 1}));
    auto stone = WithMode("Stone", RenderMode::Opaque);
    Put("Near", {0, 0, 10}, cube, stone);
    Put("Behind, near", {0, 0, -5}, cube, stone);  // out of view, but its shadow may fall in it
    Put("No caster", {0, 0, 12}, cube, WithMode("Shade", RenderMode::Opaque)).castShadows = false;
    Put("Glass", {0, 0, 14}, cube, WithMode("Glass", RenderMode::Transparent));
    Put("Far", {0, 0, 80}, cube, stone);  // in view, but past 1.3 × the shadow distance
    Put("Masked", {0, 0, 10}, cube, stone).layer = 4;
    cam.cullingMask = ~(1u << 4);

    DrawList list;
    BuildDrawList(rt, {}, list);
    EXPECT_FALSE(list.views[0].shadows) << "no sun, no shadows";
    EXPECT_TRUE(list.views[0].casters.empty());
    EXPECT_EQ(list.lighting.sunColor, (Color{0, 0, 0, 1}));

    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({50, -30, 0});
    auto& sun = s->AddComponent<Light>();
    sun.intensity = 2;
    sun.color = {1, 0.5f, 0.25f, 1};
    BuildDrawList(rt, {}, list);
    const DrawView& view = list.views[0];
    ASSERT_TRUE(view.shadows);
    std::vector<float> casterZ;
    for (const DrawItem& it : view.casters) casterZ.push_back(it.model.MultiplyPoint({0, 0, 0}).z);
    std::sort(casterZ.begin(), casterZ.end());
    EXPECT_EQ(casterZ, (std::vector<float>{-5, 10})) << Names(view.casters);
    // What the camera sees is drawn whether or not it casts.
    ASSERT_EQ(view.items.size(), 4u) << Names(view.items);
    EXPECT_EQ(view.items.back().material->name, "Glass");
    EXPECT_EQ(list.lighting.sunColor, (Color{2, 1, 0.5f, 1}));
    ExpectNear(list.lighting.sunDirection, s->transform().forward(), 1e-6f);
    // The near caster lands inside the shadow map.
    const Vec3 inMap = view.lightViewProjection.MultiplyPoint({0, 0, 10});
    for (float c : {inMap.x, inMap.y, inMap.z}) EXPECT_LT(std::fabs(c), 1) << "outside the map";

    sun.shadowStrength = 0;
    BuildDrawList(rt, {}, list);
    EXPECT_FALSE(list.views[0].shadows);
}

TEST(DrawList, ARendererDrawsItsCoarserMeshesFromTheirDistancesOnInViewAndShadow) {
    Runtime rt(Scenes());
    LookingAhead();
    SceneLighting::Edit().shadowDistance = 200;
    GameObject::Create("Sun")->AddComponent<Light>().transform().SetLocalEulerAngles({50, -30, 0});
    const auto fine = Share(Primitives::Box({2, 2, 2}));
    const auto coarse = Share(Primitives::Box({2, 2, 2}));
    const auto coarsest = Share(Primitives::Box({2, 2, 2}));
    auto stone = WithMode("Stone", RenderMode::Opaque);
    // Listed by rising distance, measured to the bounds' nearest point (here 1 m nearer than the centre).
    for (float z : {10.0f, 50.5f, 51.5f, 121.5f}) {
        MeshRenderer& r = Put("Rock", {0, 0, z}, fine, stone);
        r.lods.push_back({SharedMesh(coarse), 50});
        r.lods.push_back({SharedMesh(coarsest), 120});
    }
    DrawList list;
    BuildDrawList(rt, {}, list);
    auto drawnAt = [](const std::vector<DrawItem>& items, float z) -> const Mesh* {
        for (const DrawItem& it : items)
            if (std::fabs(it.model.MultiplyPoint({0, 0, 0}).z - z) < 1e-3f) return it.mesh.get();
        return nullptr;
    };
    const DrawView& view = list.views[0];
    EXPECT_EQ(drawnAt(view.items, 10), fine.get());
    EXPECT_EQ(drawnAt(view.items, 51.5f), coarse.get());
    EXPECT_EQ(drawnAt(view.items, 50.5f), fine.get());
    EXPECT_EQ(drawnAt(view.items, 121.5f), coarsest.get());
    EXPECT_EQ(drawnAt(view.casters, 10), fine.get());
    EXPECT_EQ(drawnAt(view.casters, 51.5f), coarse.get());
}

TEST(DrawList, TheShadowFitCoversItsSphereAndSnapsToTexels) {
    const Vec3 light = Normalized(Vec3{0.3f, -1, 0.2f});
    const Mat4 fit = FitShadow(light, {10, 0, 20}, 30, 1024);
    // The centre lands within a texel of the middle; the sphere's edge across the light at ±1.
    const Vec3 centre = fit.MultiplyPoint({10, 0, 20});
    EXPECT_LT(std::fabs(centre.x), 2.0f / 1024 + 1e-5f);
    EXPECT_LT(std::fabs(centre.y), 2.0f / 1024 + 1e-5f);
    const Vec3 across = Normalized(Cross(Vec3{0, 1, 0}, light));
    EXPECT_NEAR(fit.MultiplyPoint(Vec3{10, 0, 20} + across * 30).x - centre.x, 1, 1e-4f);
    // Depth runs along the light: nearer the light is lower.
    EXPECT_LT(fit.MultiplyPoint(Vec3{10, 0, 20} - light * 20).z, centre.z);
    // A small move of the centre across the light moves the map by whole texels or not at all.
    const Mat4 nudged = FitShadow(light, Vec3{10, 0, 20} + across * 0.001f, 30, 1024);
    const Vec3 moved = nudged.MultiplyPoint({10, 0, 20});
    EXPECT_TRUE(std::fabs(moved.x - centre.x) < 1e-6f || std::fabs(std::fabs(moved.x - centre.x) - 2.0f / 1024) < 1e-5f);
}

}  // namespace
}  // namespace dh::test
