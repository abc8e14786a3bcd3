// Level 1 played headless by the autopilot from the start to the finish: frames per second of the
// headless loop, and how much the runtime and the game add on top of the physics engine's own step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Program.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

void BM_Level1WithAutopilot(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    auto dir = std::filesystem::temp_directory_path() / "dh-bench-level";
    double frames = 0, wall = 0, physics = 0, bullet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        ProgramOptions options;
        options.dataDir = dir;
        options.seed = 1;
        Program program(options);
        program.store().SetInt(GameEnums::Tutorial, 1);
        LevelSelectionHandler::LevelToLoad = 1;
        CarSelectionHandler::carIndex = 0;
        program.BootInto("Playarea");
        DriveInput::autopilot = true;
        // The first frames build the world's collision shapes once; the measure starts after the
        // opening cameras, with the truck on its way.
        for (int i = 0; i < 180; ++i) program.Frame(1.0 / 60);
        PhysicsStats before = Physics::Stats();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int n = 0;
        for (; n < 60 * 200; ++n) {
            program.Frame(1.0 / 60);
            if (GameManager::mee && GameManager::mee->LevelCompletePopup->activeInHierarchy()) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += n;
        PhysicsStats s = Physics::Stats();
        physics += s.stepSeconds - before.stepSeconds;
        bullet += s.bulletSeconds - before.bulletSeconds;
        state.PauseTiming();
        program.Shutdown();
        state.ResumeTiming();
    }
    state.counters["fps"] = frames / wall;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    // The share of the frame outside the physics engine's own step, and what the runtime and the
    // game add to that step: everything but Bullet, over Bullet.
    state.counters["outside_bullet_share"] = 1.0 - bullet / wall;
    state.counters["added_over_bullet"] = (wall - bullet) / bullet;
    state.counters["physics_glue_over_bullet"] = (physics - bullet) / bullet;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level1WithAutopilot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
