// How the cost of a level frame grows with the work in it: level 1 played headless by the
// autopilot as the game builds it, next to level 10 and to level 1 built with four times the
// scenery, with 0, 10 or 40 creatures and with 1 or 10 goods. Every case is played in a fresh
// process (this program runs itself again with --case), the cases one after another in rounds,
// each round in another order, and each figure is the median over the rounds.
//
//   level_scaling [--rounds N] [--seconds S]   the table, in Markdown, on standard output
//   level_scaling --case LEVEL TRUCK SCENERY CREATURES GOODS [--seconds S]
//                                              one case: one line of figures
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "content/SceneList.h"
#include "content/WorldScale.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

constexpr double kFrame = 1.0 / 60;
// The opening cameras take the first three seconds; the measure starts with the truck on its way.
constexpr int kWarmUpFrames = 180;
// Every case is driven with this truck (1 … 10): the second, whose bed holds three layers of crates
// through level 1 (the first one's sheds a third layer in the first bends).
constexpr int kTruck = 2;

// The instructions this process runs in user space, where the processor's counters can be read
// (a virtual machine often has none: then there is no figure).
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    std::optional<std::uint64_t> Read() const {
        std::uint64_t value = 0;
        if (fd_ < 0 || read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
        return value;
    }

private:
    int fd_ = -1;
};

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

bool Shown(const Ref<GameObject>& page) { return page && page->activeInHierarchy(); }

// What the world built holds: the theme's forests and hills, its creatures, the bodies of the load.
struct Work {
    int dressing = 0, creatures = 0, goods = 0;
};

Work CountWork() {
    Work w;
    if (GameObject* sun = GameObject::Find("Sun"); sun && sun->parent()) {
        for (GameObject* o : sun->parent()->children()) {
            const std::string_view name = o->name;
            if (name.starts_with("Forest") || name.starts_with("Hill")) ++w.dressing;
            if (name.starts_with("Dino") || name.starts_with("Critter")) ++w.creatures;
        }
    }
    if (GameObject* goods = GameObject::Find("Goods"))
        for (GameObject* o : goods->children())
            if (o->GetComponent<Rigidbody>()) ++w.goods;
    return w;
}

// Plays one case and prints "frames wall_s cpu_s bullet_s step_s instructions load_s dressing
// creatures goods end" (instructions -1 where they cannot be counted).
int RunCase(int level, int truck, const content::WorldScale& world, double seconds) {
    SetLogSink([](LogLevel, std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / ("dh-scaling-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    int frames = 0;
    double wall = 0, cpu = 0, bullet = 0, step = 0, load = 0;
    std::int64_t instructions = -1;
    Work work;
    const char* end = "driving";
    {
        ProgramOptions options;
        options.dataDir = dir;
        options.seed = 1;
        options.drawn = false;
        options.scenes = [world] { return content::BuildSceneList(world); };
        Program program(options);
        program.store().SetInt(GameEnums::Tutorial, 1);
        program.store().SetInt(GameEnums::LevelsUnlocked, level);
        LevelSelectionHandler::LevelToLoad = level;
        CarSelectionHandler::carIndex = truck;

        // The load: the templates, the play scene with its level, theme, truck and goods, and the
        // frames up to the first physics step.
        auto start = std::chrono::steady_clock::now();
        if (!program.BootInto("Playarea")) return 2;
        for (int i = 0; i < 10 && Physics::Stats().steps == 0; ++i) program.Frame(kFrame);
        load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        DriveInput::autopilot = true;
        for (int i = 0; i < kWarmUpFrames; ++i) program.Frame(kFrame);
        if (!GameManager::mee) return 2;
        work = CountWork();

        const InstructionCounter counter;
        const PhysicsStats before = Physics::Stats();
        const auto firstInstructions = counter.Read();
        const double cpuStart = ThreadCpu();
        start = std::chrono::steady_clock::now();
        const int most = static_cast<int>(seconds * 60);
        GameManager& gm = *GameManager::mee;
        for (; frames < most; ++frames) {
            if (Shown(gm.LevelCompletePopup)) {
                end = "finished";
                break;
            }
            if (Shown(gm.WatchVideoPopup) || Shown(gm.LevelFailPopup)) {
                end = "failed";
                break;
            }
            program.Frame(kFrame);
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = ThreadCpu() - cpuStart;
        if (const auto last = counter.Read(); firstInstructions && last)
            instructions = static_cast<std::int64_t>(*last - *firstInstructions);
        const PhysicsStats after = Physics::Stats();
        bullet = after.bulletSeconds - before.bulletSeconds;
        step = after.stepSeconds - before.stepSeconds;
        program.Shutdown();
    }
    std::filesystem::remove_all(dir);
    std::printf("%d %.9f %.9f %.9f %.9f %lld %.9f %d %d %d %s\n", frames, wall, cpu, bullet, step,
                static_cast<long long>(instructions), load, work.dressing, work.creatures, work.goods, end);
    return 0;
}

// ---- the table ----------------------------------------------------------------------------------

struct Case {
    const char* what;
    int level;
    content::WorldScale world;
};

// The first is the level as the game builds it: every ratio is to it.
const std::array<Case, 8> kCases{{
    {"level 1 as built", 1, {}},
    {"level 10", 10, {}},
    {"4× scenery", 1, {.scenery = 4}},
    {"0 creatures", 1, {.creatures = 0}},
    {"10 creatures", 1, {.creatures = 10}},
    {"40 creatures", 1, {.creatures = 40}},
    {"1 good", 1, {.goods = 1}},
    {"10 goods", 1, {.goods = 10}},
}};

struct Run {
    double frame = 0, cpu = 0, bullet = 0, glue = 0, rest = 0, instructions = -1, load = 0;
    Work work;
    std::string end;
};

std::optional<Run> Measure(const std::string& self, const Case& c, double seconds) {
    const std::string command = self + " --case " + std::to_string(c.level) + " " + std::to_string(kTruck) + " " +
                                std::to_string(c.world.scenery) +
                                " " + std::to_string(c.world.creatures) + " " + std::to_string(c.world.goods) +
                                " --seconds " + std::to_string(seconds);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return std::nullopt;
    int frames = 0;
    double wall = 0, cpu = 0, bullet = 0, step = 0, load = 0;
    long long instructions = -1;
    Run r;
    std::array<char, 32> end{};
    const int fields = std::fscanf(child, "%d %lf %lf %lf %lf %lld %lf %d %d %d %31s", &frames, &wall, &cpu, &bullet,
                                   &step, &instructions, &load, &r.work.dressing, &r.work.creatures, &r.work.goods,
                                   end.data());
    const int status = pclose(child);
    if (fields != 11 || status != 0 || frames <= 0) return std::nullopt;
    const double n = frames;
    r.frame = wall / n;
    r.cpu = cpu / n;
    r.bullet = bullet / n;
    r.glue = (step - bullet) / n;
    r.rest = (wall - bullet) / n;
    r.instructions = instructions < 0 ? -1 : static_cast<double>(instructions) / n;
    r.load = load;
    r.end = end.data();
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Figures {
    double frame, cpu, bullet, glue, rest, instructions, load;
    Work work;
    std::string ends;  // how the runs ended, when not all alike ("driving" most often)
};

Figures Summarise(const std::vector<Run>& runs) {
    auto of = [&](double Run::*field) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(r.*field);
        return Median(v);
    };
    Figures f{of(&Run::frame), of(&Run::cpu),  of(&Run::bullet), of(&Run::glue), of(&Run::rest),
              of(&Run::instructions), of(&Run::load), runs.front().work, {}};
    std::vector<std::string> ends;
    for (const Run& r : runs)
        if (std::find(ends.begin(), ends.end(), r.end) == ends.end()) ends.push_back(r.end);
    for (const std::string& e : ends) {
        const auto n = std::count_if(runs.begin(), runs.end(), [&](const Run& r) { return r.end == e; });
        f.ends += (f.ends.empty() ? "" : ", ") + e + (ends.size() > 1 ? " ×" + std::to_string(n) : "");
    }
    return f;
}

std::string Us(double seconds) {
    std::array<char, 32> s{};
    std::snprintf(s.data(), s.size(), "%.1f", seconds * 1e6);
    return s.data();
}

std::string Ratio(double value, double base) {
    std::array<char, 32> s{};
    std::snprintf(s.data(), s.size(), "%.2f", base > 0 ? value / base : 0.0);
    return s.data();
}

int RunTable(int rounds, double seconds) {
    std::array<char, 4096> path{};
    const ssize_t len = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (len <= 0) {
        std::fprintf(stderr, "level_scaling: cannot find this program\n");
        return 1;
    }
    const std::string self(path.data(), static_cast<std::size_t>(len));
    std::vector<std::vector<Run>> runs(kCases.size());
    for (int round = 0; round < rounds; ++round) {
        // Each round starts one case later, so no case always follows the same one.
        for (std::size_t k = 0; k < kCases.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % kCases.size();
            const auto run = Measure(self, kCases[i], seconds);
            if (!run) {
                std::fprintf(stderr, "level_scaling: the case '%s' failed\n", kCases[i].what);
                return 1;
            }
            runs[i].push_back(*run);
        }
        std::fprintf(stderr, "level_scaling: round %d of %d done\n", round + 1, rounds);
    }
    std::vector<Figures> f;
    for (const auto& r : runs) f.push_back(Summarise(r));
    const Figures& base = f.front();
    const bool counted = base.instructions >= 0;

    std::printf("| case | forests + hills | creatures | goods | frame µs | × | Bullet µs | × | rest µs | × | "
                "of it, physics glue µs | CPU µs |%s load ms | runs ended |\n",
                counted ? " instructions k | × |" : "");
    std::printf("|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|%s--:|---|\n", counted ? "--:|--:|" : "");
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const Figures& c = f[i];
        std::string instructions;
        if (counted) {
            std::array<char, 64> s{};
            std::snprintf(s.data(), s.size(), " %.0f | %s |", c.instructions / 1e3,
                          Ratio(c.instructions, base.instructions).c_str());
            instructions = s.data();
        }
        std::printf("| %s | %d | %d | %d | %s | %s | %s | %s | %s | %s | %s | %s |%s %.0f | %s |\n", kCases[i].what,
                    c.work.dressing, c.work.creatures, c.work.goods, Us(c.frame).c_str(), Ratio(c.frame, base.frame).c_str(),
                    Us(c.bullet).c_str(), Ratio(c.bullet, base.bullet).c_str(), Us(c.rest).c_str(),
                    Ratio(c.rest, base.rest).c_str(), Us(c.glue).c_str(), Us(c.cpu).c_str(), instructions.c_str(),
                    c.load * 1e3, c.ends.c_str());
    }

    // How each grows: the step from the smallest to the largest case of each knob, per unit.
    auto find = [&](std::string_view what) -> const Figures& {
        for (std::size_t i = 0; i < kCases.size(); ++i)
            if (kCases[i].what == what) return f[i];
        return base;
    };
    auto slope = [](const Figures& a, const Figures& b, double units, double Figures::*field) {
        return units > 0 ? (b.*field - a.*field) / units : 0.0;
    };
    struct Growth {
        const char* what;
        const Figures& from;
        const Figures& to;
        double units;
    };
    const Growth growth[] = {
        {"each further 1× of scenery", base, find("4× scenery"), 3.0},
        {"each creature (0 → 40)", find("0 creatures"), find("40 creatures"),
         static_cast<double>(find("40 creatures").work.creatures - find("0 creatures").work.creatures)},
        {"each good (1 → 10)", find("1 good"), find("10 goods"),
         static_cast<double>(find("10 goods").work.goods - find("1 good").work.goods)},
    };
    std::printf("\n| growth | frame µs | Bullet µs | rest µs |\n|---|--:|--:|--:|\n");
    for (const Growth& g : growth)
        std::printf("| %s | %+.2f | %+.2f | %+.2f |\n", g.what, slope(g.from, g.to, g.units, &Figures::frame) * 1e6,
                    slope(g.from, g.to, g.units, &Figures::bullet) * 1e6,
                    slope(g.from, g.to, g.units, &Figures::rest) * 1e6);
    const Figures& ten = find("level 10");
    std::printf("| level 10 over level 1 | ×%s | ×%s | ×%s |\n", Ratio(ten.frame, base.frame).c_str(),
                Ratio(ten.bullet, base.bullet).c_str(), Ratio(ten.rest, base.rest).c_str());
    std::printf("\nTruck %d in every case; %d rounds of up to %g s of play per case after the %d frames of the "
                "opening cameras%s.\n",
                kTruck, rounds, seconds, kWarmUpFrames,
                counted ? "" : "; no instruction counts (the processor's counters cannot be read here)");
    return 0;
}

int Usage(FILE* to) {
    std::fprintf(to,
                 "Usage: level_scaling [--rounds N] [--seconds S]\n"
                 "       level_scaling --case LEVEL TRUCK SCENERY CREATURES GOODS [--seconds S]\n"
                 "The first form plays every case N times (9), S seconds of play each (40), in rounds, each\n"
                 "case in a fresh process, and prints the table of medians in Markdown. The second plays one\n"
                 "case (CREATURES and GOODS -1: the level's own) and prints one line of figures.\n");
    return to == stdout ? 0 : 2;
}

bool Number(const char* text, double& out) {
    char* endp = nullptr;
    out = std::strtod(text, &endp);
    return endp != text && *endp == '\0';
}

}  // namespace
}  // namespace dh

int main(int argc, char** argv) {
    using namespace dh;
    int rounds = 9;
    double seconds = 40;
    std::vector<double> caseArgs;
    bool oneCase = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        double v = 0;
        if (a == "--help" || a == "-h") return Usage(stdout);
        if (a == "--rounds" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1) {
            rounds = static_cast<int>(v);
            ++i;
        } else if (a == "--seconds" && i + 1 < argc && Number(argv[i + 1], v) && v > 0) {
            seconds = v;
            ++i;
        } else if (a == "--case" && i + 5 < argc) {
            oneCase = true;
            for (int k = 1; k <= 5; ++k) {
                if (!Number(argv[i + k], v)) return Usage(stderr);
                caseArgs.push_back(v);
            }
            i += 5;
        } else {
            return Usage(stderr);
        }
    }
    if (oneCase) {
        content::WorldScale world;
        world.scenery = static_cast<int>(caseArgs[2]);
        world.creatures = static_cast<int>(caseArgs[3]);
        world.goods = static_cast<int>(caseArgs[4]);
        return RunCase(static_cast<int>(caseArgs[0]), static_cast<int>(caseArgs[1]) - 1, world, seconds);
    }
    return RunTable(rounds, seconds);
}
