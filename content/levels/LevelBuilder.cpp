// Level templates. The road runs along +z from the start; the ground rises to meet the road near it
// (an embankment) and lies flat farther out, where the theme's trees, hills and creatures stand.
// Everything the goods can land on when they leave the bed is a fail surface: the ground and the
// road with its walls.
#include "content/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/world/Dressings.h"
#include "game/ChangeTexture.h"
#include "game/GateSensor.h"
#include "game/LevelFailScript.h"
#include "game/Route.h"
#include "game/gate.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/runtime/GameObject.h"

namespace dh::content {

namespace {

constexpr float kGroundHalfWidth = 200;  // metres either side of the road's axis
constexpr float kCell = 5;               // ground grid
// A drawn tile of the ground: half its width across, 100 m along.
constexpr int kGroundTileCellsX = 40, kGroundTileCellsZ = 20;
constexpr int kTriggerLayer = 2;

float SmoothStep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The road's centre (x, y) at a distance z along the axis, from the sampled route.
Vec3 RoadAt(const std::vector<Vec3>& route, float z) {
    if (z <= route.front().z) return route.front();
    if (z >= route.back().z) return route.back();
    auto it = std::lower_bound(route.begin(), route.end(), z, [](const Vec3& p, float v) { return p.z < v; });
    const Vec3& b = *it;
    const Vec3& a = *(it - 1);
    float t = (z - a.z) / std::max(1e-4f, b.z - a.z);
    return Lerp(a, b, t);
}

// Rolling hills far from the road, flat near it.
float OuterHills(float x, float z) {
    float far = SmoothStep(70, 160, std::fabs(x));
    return far * (6 + 5 * std::sin(x * 0.021f + 1.3f) * std::sin(z * 0.017f + 0.4f) +
                  3 * std::sin(z * 0.05f + x * 0.03f));
}

// The ground along one line across the level (fixed z): the road's centre there is found once,
// and the hills' waves are worked out only where they show.
struct GroundRow {
    Vec3 road;
    float z;

    GroundRow(const std::vector<Vec3>& route, float atZ) : road(RoadAt(route, atZ)), z(atZ) {}

    float At(float x) const {
        const float side = std::fabs(x - road.x);
        const float embankment = road.y - 0.45f;
        const float t = SmoothStep(9, 38, side);
        const float near = embankment * (1 - t);
        // Where the hills weigh nothing (by the road, or where they are flat) they add a zero.
        if (near != 0 && (t == 0 || SmoothStep(70, 160, std::fabs(x)) == 0)) return near;
        return near + OuterHills(x, z) * t;
    }
};

float GroundHeight(const std::vector<Vec3>& route, float x, float z) { return GroundRow(route, z).At(x); }

// Position and rotation on the road at `share` (0 … 1) of the route, `above` metres up.
void PoseAt(const std::vector<Vec3>& route, float share, float above, Vec3& pos, Quat& rot) {
    int n = static_cast<int>(route.size());
    int i = std::clamp(static_cast<int>(share * static_cast<float>(n - 1)), 0, n - 2);
    Vec3 a = route[static_cast<std::size_t>(i)], b = route[static_cast<std::size_t>(i + 1)];
    Vec3 dir = b - a;
    dir.y = 0;
    pos = a + Vec3{0, above, 0};
    rot = Quat::LookRotation(dir);
}

GameObject* Renderer(const std::string& name, GameObject* parent, Mesh mesh, std::shared_ptr<Material> material) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(Share(std::move(mesh)), std::move(material));
    return o;
}

// A banner across the road: two posts and a bar, in the given colours.
Mesh Arch(float width, Color posts, Color banner) {
    return Merge({MeshPart(Primitives::Box({0.5f, 5.5f, 0.5f})).At({-width / 2 - 0.6f, 2.75f, 0}).Tint(posts),
                  MeshPart(Primitives::Box({0.5f, 5.5f, 0.5f})).At({width / 2 + 0.6f, 2.75f, 0}).Tint(posts),
                  MeshPart(Primitives::Box({width + 1.7f, 1.1f, 0.3f})).At({0, 5.4f, 0}).Tint(banner)},
                 "Arch");
}

GameObject* TriggerVolume(const std::string& name, const std::string& tag, GameObject* parent, Vec3 pos, Quat rot,
                          Vec3 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->tag = tag;
    o->transform().localPosition = pos;
    o->transform().localRotation = rot;
    auto& box = o->AddComponent<BoxCollider>();
    box.size = size;
    box.center = {0, size.y / 2 - 1.2f, 0};
    box.isTrigger = true;
    box.layer = kTriggerLayer;
    return o;
}

void BuildGround(const std::vector<Vec3>& route, float length, GameObject& root, ChangeTexture& dressing) {
    const float z0 = -80, z1 = length + 120;
    const int columns = static_cast<int>(2 * kGroundHalfWidth / kCell) + 1;
    const int rows = static_cast<int>((z1 - z0) / kCell) + 1;

    // The ground is drawn in tiles, so that those out of view are not drawn and the near ones
    // go first and hide what lies behind them; each tile's picture is made when it is first drawn.
    const float zMid = z0 + (rows - 1) * kCell / 2;
    GameObject* ground = GameObject::Create("Ground", &root);
    ground->transform().localPosition = {0, 0, zMid};
    const auto path = std::make_shared<const std::vector<Vec3>>(route);
    const Vec2 size{2 * kGroundHalfWidth, (rows - 1) * kCell};
    for (int tz = 0; tz < rows - 1; tz += kGroundTileCellsZ) {
        for (int tx = 0; tx < columns - 1; tx += kGroundTileCellsX) {
            const Primitives::CellRange cells{tx, tz, std::min(tx + kGroundTileCellsX, columns - 1),
                                              std::min(tz + kGroundTileCellsZ, rows - 1)};
            GameObject* tile = GameObject::Create("GroundTile", ground);
            auto& r = tile->AddComponent<MeshRenderer>(
                SharedMesh::Deferred([path, size, rows, zMid, cells] {
                    return Primitives::HeightfieldTile(
                        size, columns - 1, rows - 1,
                        [&](float x, float z) { return GroundHeight(*path, x, z + zMid); }, {1, 1}, cells);
                }),
                SummerDressing().ground);
            r.castShadows = false;
        }
    }
    dressing.GroundObj = ground;

    // The collider grid starts at the corner: columns along +x, rows along +z.
    GameObject* surface = GameObject::Create("FailSurface1", &root);
    surface->transform().localPosition = {-kGroundHalfWidth, 0, z0};
    auto& terrain = surface->AddComponent<TerrainCollider>();
    terrain.columns = columns;
    terrain.rows = rows;
    terrain.cellSize = kCell;
    terrain.heights.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const GroundRow row(route, z0 + r * kCell);
        for (int c = 0; c < columns; ++c)
            terrain.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] =
                row.At(-kGroundHalfWidth + c * kCell);
    }
    surface->AddComponent<LevelFailScript>();

    // Goods that slip through the ground (a body tunnelling at speed) still count as lost: a volume
    // far below the level catches them.
    GameObject* below = GameObject::Create("FailSurface3", &root);
    below->transform().localPosition = {0, -40, (z0 + z1) / 2};
    auto& net = below->AddComponent<BoxCollider>();
    net.size = {2 * kGroundHalfWidth + 200, 20, (z1 - z0) + 200};
    net.isTrigger = true;
    net.layer = kTriggerLayer;
    below->AddComponent<LevelFailScript>();
}

// The road runs on past the finish, straight and level, to a stopping area closed by a barrier, so
// a truck that crosses the line at speed has room to stop on the road.
constexpr float kRunOff = 48;  // metres of road past the route's end

std::vector<Vec3> WithRunOff(const std::vector<Vec3>& route) {
    std::vector<Vec3> road = route;
    if (route.size() < 2) return road;
    Vec3 dir = route.back() - route[route.size() - 2];
    dir.y = 0;
    dir = Normalized(dir);
    for (float d = 4; d <= kRunOff + 1e-3f; d += 4) road.push_back(route.back() + dir * d);
    return road;
}

void BuildRunOffBarrier(const std::vector<Vec3>& road, float width, GameObject& root) {
    const Vec3 end = road.back();
    Vec3 dir = end - road[road.size() - 2];
    dir.y = 0;
    GameObject* barrier = GameObject::Create("StopBarrier", &root);
    barrier->transform().localPosition = end + Vec3{0, 0.05f, 0} - Normalized(dir) * 1.0f;
    barrier->transform().localRotation = Quat::LookRotation(dir);
    const float w = width + 0.8f;
    std::vector<MeshPart> parts{MeshPart(Primitives::Box({w, 1.0f, 0.6f})).At({0, 0.5f, 0}).Tint({0.95f, 0.95f, 0.95f, 1})};
    // Red and white blocks along its face, as a road's end is marked.
    for (int i = 0; i < 8; i += 2)
        parts.push_back(std::move(MeshPart(Primitives::Box({w / 8, 0.6f, 0.62f}))
                                      .At({-w / 2 + w / 16 + static_cast<float>(i) * w / 8, 0.6f, 0})
                                      .Tint({0.85f, 0.12f, 0.1f, 1})));
    barrier->AddComponent<MeshRenderer>(Share(Merge(parts, "StopBarrier")), Material::Make("StopBarrier", {1, 1, 1, 1}));
    auto& box = barrier->AddComponent<BoxCollider>();
    box.size = {w, 1.0f, 0.6f};
    box.center = {0, 0.5f, 0};
    box.friction = 0.4f;
}

void BuildRoad(const std::vector<Vec3>& route, const LevelSpec& level, GameObject& root, ChangeTexture& dressing) {
    Primitives::RoadOptions options;
    options.width = level.roadWidth;
    options.samplesPerSegment = 1;  // the route is already dense
    options.lift = 0.05f;
    options.wallHeight = 0.7f;
    options.wallThickness = 0.4f;
    Mesh mesh = Primitives::RoadStrip(route, options);
    GameObject* road = GameObject::Create("Road", &root);
    auto& renderer = road->AddComponent<MeshRenderer>();
    renderer.SetSharedMaterials({SummerDressing().road, SummerDressing().wall});
    dressing.RoadObj = road;

    GameObject* surface = GameObject::Create("FailSurface2", &root);
    auto& collider = surface->AddComponent<MeshCollider>();
    collider.vertices = mesh.positions;
    collider.indices.reserve(mesh.indices.size());
    for (auto i : mesh.indices) collider.indices.push_back(static_cast<int>(i));
    collider.friction = 0.9f;
    surface->AddComponent<LevelFailScript>();
    renderer.mesh = Share(std::move(mesh));
}

std::shared_ptr<const AnimatorController> GateController() {
    static const auto controller = [] {
        auto open = std::make_shared<AnimationClip>("Open");
        open->Rotation("Arm", 0, Vec3{0, 0, 0}).Rotation("Arm", 1.2f, Vec3{0, 0, 80});
        auto c = std::make_shared<AnimatorController>();
        c->Bool("open").State("Closed").State("Opening", open).Transition("Closed", "Opening", {{"open", true}});
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

void BuildGate(const std::vector<Vec3>& route, float length, float share, float width, GameObject& root, int index) {
    Vec3 pos;
    Quat rot;
    PoseAt(route, share, 0, pos, rot);
    GameObject* g = GameObject::Create("Gate" + std::to_string(index), &root);
    g->transform().localPosition = pos;
    g->transform().localRotation = rot;
    Renderer("Post", g, Primitives::Box({0.6f, 2.6f, 0.6f}), Material::Make("GatePost", {0.85f, 0.2f, 0.15f, 1}))
        ->transform()
        .localPosition = {-width / 2 - 0.8f, 1.3f, 0};
    // The arm swings up about the post when the gate opens.
    GameObject* arm = GameObject::Create("Arm", g);
    arm->transform().localPosition = {-width / 2 - 0.8f, 2.4f, 0};
    Renderer("Bar", arm,
             Merge({MeshPart(Primitives::Box({width + 1.0f, 0.25f, 0.25f})).At({(width + 1.0f) / 2, 0, 0}).Tint({1, 1, 1, 1}),
                    MeshPart(Primitives::Box({0.9f, 0.27f, 0.27f})).At({width * 0.3f, 0, 0}).Tint({0.9f, 0.1f, 0.1f, 1}),
                    MeshPart(Primitives::Box({0.9f, 0.27f, 0.27f})).At({width * 0.7f, 0, 0}).Tint({0.9f, 0.1f, 0.1f, 1})},
                   "GateArm"),
             Material::Make("GateArm", {1, 1, 1, 1}));
    g->AddComponent<Animator>().controller = GateController();
    auto& gt = g->AddComponent<gate>();
    gt.gateSound = "GateHum";
    // The sensor opens it when the truck is some 25 m away.
    Vec3 before;
    Quat beforeRot;
    PoseAt(route, std::max(0.0f, share - 25.0f / length), 0, before, beforeRot);
    GameObject* sensor = TriggerVolume("GateSensor" + std::to_string(index), "Untagged", &root, before, beforeRot,
                                       {width + 2, 5, 3});
    sensor->AddComponent<GateSensor>().target = &gt;
}

void BuildCameras(const std::vector<Vec3>& route, GameObject& root) {
    Vec3 start;
    Quat facing;
    PoseAt(route, 0.02f, 0, start, facing);
    // First: in front of the truck, looking back at it; second: high and behind, showing the road.
    GameObject* first = GameObject::Create("StartCamera", &root);
    first->tag = "StartCamera";
    first->transform().localPosition = start + facing * Vec3{6, 3, 14};
    first->transform().LookAt(start + Vec3{0, 1.5f, 0});
    auto& cam1 = first->AddComponent<Camera>();
    cam1.depth = 2;
    GameObject* second = GameObject::Create("SecondCamera", &root);
    second->tag = "SecondCamera";
    second->transform().localPosition = start + facing * Vec3{-10, 14, -18};
    second->transform().LookAt(start + facing * Vec3{0, 0, 40});
    auto& cam2 = second->AddComponent<Camera>();
    cam2.depth = 1;
}

}  // namespace

void BuildLevel(const LevelSpec& level, GameObject& root) {
    const std::vector<Vec3> route = RouteOf(level);

    auto& path = root.AddComponent<Route>();
    path.points = route;
    for (auto& p : path.points) p.y += 0.1f;

    auto& dressing = root.AddComponent<ChangeTexture>();
    const Dressing& summer = SummerDressing();
    const Dressing& winter = WinterDressing();
    dressing.Ground_Summer = summer.ground;
    dressing.Cliff_Summer = summer.cliff;
    dressing.Road_Summer = summer.road;
    dressing.Wall_Summer = summer.wall;
    dressing.Trees_04_Summer = summer.trees;
    dressing.Ground_Winter = winter.ground;
    dressing.Cliff_Winter = winter.cliff;
    dressing.Road_Winter = winter.road;
    dressing.Wall_Winter = winter.wall;
    dressing.Trees_04_Winter = winter.trees;
    dressing.Snow_Skybox = SnowSky();
    dressing.ThemeCount = ThemeOfLevel(level.number) == 1 ? 1 : 0;

    // The road (and the ground's embankment under it) runs on past the route to the stopping area.
    const std::vector<Vec3> road = WithRunOff(route);
    BuildGround(road, level.length, root, dressing);
    BuildRoad(road, level, root, dressing);
    BuildRunOffBarrier(road, level.roadWidth, root);

    Vec3 pos;
    Quat rot;
    PoseAt(route, 12.0f / level.length, 1.0f, pos, rot);
    GameObject* start = GameObject::Create("StartPos", &root);
    start->tag = "StartPos";
    start->transform().localPosition = pos;
    start->transform().localRotation = rot;

    for (int i = 1; i <= level.checkpoints; ++i) {
        float share = static_cast<float>(i) / static_cast<float>(level.checkpoints + 1);
        PoseAt(route, share, 1.0f, pos, rot);
        GameObject* cp = TriggerVolume("Checkpoint" + std::to_string(i), "Checkpoint", &root, pos, rot,
                                       {level.roadWidth + 2, 6, 4});
        Renderer("Arch", cp, Arch(level.roadWidth, {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.55f, 0.95f, 1}),
                 Material::Make("Checkpoint", {1, 1, 1, 1}))
            ->transform()
            .localPosition = {0, -1.0f, 0};
    }

    PoseAt(route, 1.0f - 8.0f / level.length, 1.0f, pos, rot);
    GameObject* finish = TriggerVolume("Finish", "LevelCompleteCol", &root, pos, rot, {level.roadWidth + 2, 6, 4});
    Renderer("Arch", finish,
             Merge({MeshPart(Share(Arch(level.roadWidth, {0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}))),
                    MeshPart(Primitives::Box({level.roadWidth * 0.5f, 1.12f, 0.32f})).At({0, 5.4f, 0}).Tint({0.1f, 0.1f, 0.1f, 1})},
                   "FinishArch"),
             Material::Make("Finish", {1, 1, 1, 1}))
        ->transform()
        .localPosition = {0, -1.0f, 0};

    int gates = level.number >= 3 ? 2 : 1;
    for (int i = 0; i < gates; ++i)
        BuildGate(route, level.length, (static_cast<float>(i) + 0.6f) / (static_cast<float>(gates) + 0.4f) * 0.9f,
                  level.roadWidth, root, i + 1);

    BuildCameras(route, root);
}

}  // namespace dh::content
