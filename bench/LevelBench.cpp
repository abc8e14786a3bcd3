// Level 1 played headless by the autopilot: frames per second of the headless loop and how much
// the runtime and the game add on top of the physics engine's own step; and, each in a fresh
// process (this program runs itself again, so no picture or template is left from an earlier
// measure), the boot to the first scene, the load of level 1 and a whole run of it from its load
// to the finish, as a multiple of real time.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/EventSystem.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

constexpr double kFrame = 1.0 / 60;

// The headless figures of this run, printed as one line at the end for scripts to read (a figure
// whose measure was filtered out is left off).
struct Headline {
    double addedOverBullet = -1, xRealTime = -1, loadMs = -1, bootMs = -1;
} headline;

// A program on a fresh data folder with the tutorial done, level 1 and the first truck chosen.
ProgramOptions FreshOptions(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("dh-bench-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ProgramOptions options;
    options.dataDir = dir;
    options.seed = 1;
    options.drawn = false;  // as the headless runner plays
    return options;
}

void ChooseLevel1(Program& program) {
    program.store().SetInt(GameEnums::Tutorial, 1);
    LevelSelectionHandler::LevelToLoad = 1;
    CarSelectionHandler::carIndex = 0;
}

bool LevelComplete() { return GameManager::mee && GameManager::mee->LevelCompletePopup->activeInHierarchy(); }

void BM_Level1WithAutopilot(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    const ProgramOptions options = FreshOptions("level");
    double frames = 0, wall = 0, physics = 0, bullet = 0, store = 0;
    std::vector<double> added, glue;  // per run: the medians stand up to a busy machine's spikes
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(options.dataDir);
        Program program(options);
        ChooseLevel1(program);
        program.BootInto("Playarea");
        DriveInput::autopilot = true;
        // The first frames build the world's collision shapes once; the measure starts after the
        // opening cameras, with the truck on its way.
        for (int i = 0; i < 180; ++i) program.Frame(kFrame);
        PhysicsStats before = Physics::Stats();
        const double storeBefore = program.store().writeSeconds();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int n = 0;
        for (; n < 60 * 200; ++n) {
            program.Frame(kFrame);
            if (LevelComplete()) break;
        }
        // The complete page's frame commits its writes with a full sync: the disk's wait is the
        // store's figure (below), not the frame's work, and is left out of the frame's cost.
        const double runStore = program.store().writeSeconds() - storeBefore;
        const double runWall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - runStore;
        store += runStore;
        frames += n;
        PhysicsStats s = Physics::Stats();
        const double runPhysics = s.stepSeconds - before.stepSeconds;
        const double runBullet = s.bulletSeconds - before.bulletSeconds;
        wall += runWall;
        physics += runPhysics;
        bullet += runBullet;
        added.push_back((runWall - runBullet) / runBullet);
        glue.push_back((runPhysics - runBullet) / runBullet);
        state.PauseTiming();
        program.Shutdown();
        state.ResumeTiming();
    }
    state.counters["fps"] = frames / wall;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["store_ms"] = store * 1e3 / static_cast<double>(state.iterations());
    // The share of the frame outside the physics engine's own step, and what the runtime and the
    // game add to that step: everything but Bullet, over Bullet.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["outside_bullet_share"] = 1.0 - bullet / wall;
    state.counters["added_over_bullet"] = median(added);
    headline.addedOverBullet = median(added);
    state.counters["physics_glue_over_bullet"] = median(glue);
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_Level1WithAutopilot)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the store in the frames that write the most -----------------------------------------------

// The store's share of the steps that write the most: a first launch (the boot, the welcome gift
// claimed, and the menu's first opening, which writes a dozen keys) and level 1 from its load to a second after the finish (the complete page
// writes the coins, the stars and the unlocked levels). Each step's writes share one commit
// (batched/1) or each write commits on its own (batched/0); the worst step of each is reported.
void BM_StoreWorstFrames(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    const bool batched = state.range(0) != 0;
    double firstMs = 0, firstCommits = 0, levelMs = 0, levelCommits = 0;
    for (auto _ : state) {
        ProgramOptions options = FreshOptions("store");
        options.storeBatches = batched;
        Program program(options);
        double worstMs = 0, worstCommits = 0;
        auto step = [&](auto&& run) {
            const PrefsStore& s = program.store();
            const double seconds = s.writeSeconds();
            const long commits = s.commits();
            run();
            const double ms = (s.writeSeconds() - seconds) * 1e3;
            if (ms > worstMs) worstMs = ms, worstCommits = static_cast<double>(s.commits() - commits);
        };
        step([&] { program.Boot(); });
        step([&] { program.Frame(kFrame); });
        if (GameObject* claim = GameObject::Find("ClaimBtn")) ui::Press(*claim);
        for (int i = 0; i < 60 * 12; ++i) step([&] { program.Frame(kFrame); });
        firstMs += worstMs, firstCommits += worstCommits;

        worstMs = worstCommits = 0;
        ChooseLevel1(program);
        step([&] { program.BootInto("Playarea"); });
        DriveInput::autopilot = true;
        int after = -1;
        for (int i = 0; i < 60 * 300 && after < 60; ++i) {
            step([&] { program.Frame(kFrame); });
            if (after >= 0 || LevelComplete()) ++after;
        }
        levelMs += worstMs, levelCommits += worstCommits;
        program.Shutdown();
        std::filesystem::remove_all(options.dataDir);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_run_worst_ms"] = firstMs / n;
    state.counters["first_run_worst_commits"] = firstCommits / n;
    state.counters["level_worst_ms"] = levelMs / n;
    state.counters["level_worst_commits"] = levelCommits / n;
}
BENCHMARK(BM_StoreWorstFrames)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- measures in a fresh process ---------------------------------------------------------------

struct Clocks {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = ProcessCpu();
    static double ProcessCpu() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    }
    double WallSince() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(); }
    double CpuSince() const { return ProcessCpu() - cpu; }
};

// Runs one measure and prints "wall_s cpu_s game_s": the game seconds are real seconds of play
// (frames of 1/60 s) for the whole run, 0 otherwise.
int RunCold(std::string_view what) {
    SetLogSink([](LogLevel, std::string_view) {});
    const ProgramOptions options = FreshOptions("cold");
    double wall = 0, cpu = 0, game = 0;
    {
        if (what == "boot") {
            // From nothing to the first scene, started and ready to draw.
            Clocks c;
            Program program(options);
            program.Boot();
            program.Frame(kFrame);
            wall = c.WallSince();
            cpu = c.CpuSince();
        } else if (what == "load" || what == "run") {
            Program program(options);
            ChooseLevel1(program);
            Clocks c;
            // The play scene, its level, theme, truck and goods, and the first physics step.
            program.BootInto("Playarea");
            const std::int64_t steps = Physics::Stats().steps;
            int frames = 0;
            while (Physics::Stats().steps == steps && frames < 10) {
                program.Frame(kFrame);
                ++frames;
            }
            if (what == "run") {
                DriveInput::autopilot = true;
                for (; frames < 60 * 300 && !LevelComplete(); ++frames) program.Frame(kFrame);
                game = frames * kFrame;
            }
            wall = c.WallSince();
            cpu = c.CpuSince();
        } else {
            std::fprintf(stderr, "bench_level: no cold measure '%.*s'\n", static_cast<int>(what.size()), what.data());
            return 2;
        }
    }
    std::filesystem::remove_all(options.dataDir);
    std::printf("%.9f %.9f %.6f\n", wall, cpu, game);
    return 0;
}

// The median of each figure over the iterations, each iteration a fresh process.
void ColdMeasure(benchmark::State& state, const char* what) {
    std::array<char, 4096> self{};
    const ssize_t len = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (len <= 0) return state.SkipWithError("cannot find this program");
    const std::string command = std::string(self.data(), static_cast<std::size_t>(len)) + " --cold " + what;
    std::vector<double> walls, cpus, games;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double wall = 0, cpu = 0, game = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %lf", &wall, &cpu, &game) == 3;
        const int status = child ? pclose(child) : -1;
        if (!read || status != 0) return state.SkipWithError("the measuring process failed");
        state.SetIterationTime(wall);
        walls.push_back(wall);
        cpus.push_back(cpu);
        games.push_back(game);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["wall_ms"] = median(walls) * 1e3;
    if (std::string_view(what) == "boot") headline.bootMs = median(walls) * 1e3;
    if (std::string_view(what) == "load") headline.loadMs = median(walls) * 1e3;
    state.counters["cpu_ms"] = median(cpus) * 1e3;
    if (median(games) > 0) {
        state.counters["game_s"] = median(games);
        state.counters["x_real_time"] = median(games) / median(walls);
        headline.xRealTime = median(games) / median(walls);
        state.counters["x_real_time_cpu"] = median(games) / median(cpus);
    }
}
void BM_ColdBootToFirstScene(benchmark::State& state) { ColdMeasure(state, "boot"); }
void BM_ColdLevel1Load(benchmark::State& state) { ColdMeasure(state, "load"); }
void BM_ColdLevel1Run(benchmark::State& state) { ColdMeasure(state, "run"); }
BENCHMARK(BM_ColdBootToFirstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdLevel1Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdLevel1Run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dh

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--cold") return dh::RunCold(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // headless level=1 x_real_time=N load_ms=M boot_ms=B added_over_bullet=A
    const dh::Headline& h = dh::headline;
    std::string line = "headless level=1";
    char figure[64];
    auto add = [&](const char* name, double value, int decimals) {
        if (value < 0) return;
        std::snprintf(figure, sizeof figure, " %s=%.*f", name, decimals, value);
        line += figure;
    };
    add("x_real_time", h.xRealTime, 0);
    add("load_ms", h.loadMs, 1);
    add("boot_ms", h.bootMs, 1);
    add("added_over_bullet", h.addedOverBullet, 3);
    std::printf("%s\n", line.c_str());
    return 0;
}
