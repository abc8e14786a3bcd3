// What a level's physics costs a fixed step: a 512 m terrain with 300 trees, and a loaded truck
// driving round among them. The whole step (our bookkeeping, Bullet's step, wheel and event work)
// against Bullet's own step, from the world's timings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh {
namespace {

constexpr int kGrid = 257;  // terrain points a side, 2 m apart
constexpr float kCell = 2;
constexpr int kTrees = 300;
constexpr float kCircle = 48;  // radius of the truck's round, about the terrain's centre

struct Level {
    std::unique_ptr<Runtime> rt;
    VehicleController* truck = nullptr;
    std::vector<Rigidbody*> goods;

    Level() {
        RuntimeConfig config;
        config.seed = 1;
        rt = std::make_unique<Runtime>(config);

        GameObject* ground = GameObject::Create("Terrain");
        const float half = (kGrid - 1) * kCell / 2;
        ground->transform().localPosition = {-half, 0, -half};
        auto& terrain = ground->AddComponent<TerrainCollider>();
        terrain.columns = kGrid;
        terrain.rows = kGrid;
        terrain.cellSize = kCell;
        for (int r = 0; r < kGrid; ++r)
            for (int c = 0; c < kGrid; ++c)
                terrain.heights.push_back(1.5f * std::sin(0.05f * static_cast<float>(c)) *
                                          std::cos(0.04f * static_cast<float>(r)));

        // Trees inside and outside the truck's circle, never on it.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kTrees; ++i) {
            float angle = next() * 6.2831853f;
            float radius = next() < 0.3f ? 8 + next() * 20 : 65 + next() * 170;
            float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
            GameObject* tree = GameObject::Create("Tree" + std::to_string(i));
            tree->tag = "Tree";
            tree->transform().localPosition = {x, terrain.HeightAt(x + half, z + half) + 3, z};
            auto& trunk = tree->AddComponent<CapsuleCollider>();
            trunk.radius = 0.4f;
            trunk.height = 6;
        }

        GameObject* root = GameObject::Create("Truck");
        root->tag = "Player";
        root->transform().localPosition = {-kCircle, terrain.HeightAt(half - kCircle, half) + 1.2f, 0};
        root->AddComponent<BoxCollider>().size = {2.4f, 0.5f, 7};
        GameObject* bed = GameObject::Create("LoadBed", root);
        bed->transform().localPosition = {0, 0.35f, -0.6f};
        bed->AddComponent<BoxCollider>().size = {2.4f, 0.2f, 5.6f};
        auto& body = root->AddComponent<Rigidbody>();
        body.mass = 6000;
        body.centerOfMass = {0, -0.35f, 0};
        truck = &root->AddComponent<VehicleController>();
        for (float z : {2.4f, -2.2f})
            for (float x : {-1.05f, 1.05f}) {
                WheelSpec w;
                w.position = {x, -0.45f, z};
                w.steer = z > 0;
                w.drive = z < 0;
                truck->setup.wheels.push_back(w);
            }
        for (int i = 0; i < 6; ++i) {
            GameObject* g = GameObject::Create("Goods" + std::to_string(i));
            g->tag = "Goods";
            g->transform().localPosition = root->transform().TransformPoint(
                {i % 2 ? 0.55f : -0.55f, 0.86f, 0.6f - 1.2f * static_cast<float>(i / 2)});
            g->AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
            auto& rb = g->AddComponent<Rigidbody>();
            rb.mass = 150;
            goods.push_back(&rb);
        }
        // Settle, then get going round the circle.
        for (int i = 0; i < 100; ++i) rt->Frame(0.02);
        for (int i = 0; i < 250; ++i) Frame();
    }

    // A frame of driving round the circle at about 35 km/h: aim at a point on it a little ahead.
    void Frame() {
        Vec3 p = truck->transform().position();
        float angle = std::atan2(p.z, p.x) - 0.3f;  // clockwise seen from above, as the truck goes
        float bearing = truck->BearingTo({std::cos(angle) * kCircle, 0, std::sin(angle) * kCircle});
        float throttle = truck->speedKmh() < 35 ? 0.6f : 0.1f;
        truck->SetInputs(throttle, 0, std::fmax(-1.0f, std::fmin(1.0f, bearing / 15)));
        rt->Frame(0.02);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    const PhysicsStats before = Physics::Stats();
    for (auto _ : state) level.Frame();  // one fixed step, and the frame around it
    const PhysicsStats after = Physics::Stats();
    const double steps = static_cast<double>(after.steps - before.steps);
    const double whole = after.stepSeconds - before.stepSeconds;
    const double bullet = after.bulletSeconds - before.bulletSeconds;
    state.counters["step_ms"] = whole / steps * 1e3;
    state.counters["bullet_ms"] = bullet / steps * 1e3;
    // The target: what we add to Bullet's step is at most 30 % of it.
    state.counters["glue_pct"] = bullet > 0 ? (whole - bullet) / bullet * 100 : 0;
    state.counters["kmh"] = level.truck->speedKmh();
    const Vec3 p = level.truck->transform().position();
    state.counters["radius_m"] = std::sqrt(p.x * p.x + p.z * p.z);
    state.counters["goods_aboard"] = static_cast<double>(Physics::RidersOf(*level.truck->body()).size());
    state.counters["trees"] = kTrees;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
