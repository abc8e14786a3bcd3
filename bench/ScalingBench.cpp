// How the cost of a level frame grows with the work in it: level 1 played headless by the
// autopilot as the game builds it, next to level 10 and to level 1 built with four times the
// scenery, with 0, 10 or 40 creatures and with 1 or 10 goods. Every case is played in a fresh
// process (this program runs itself again with --case), the cases one after another in rounds,
// each round in another order, and each figure is the median over the rounds. With --instructions
// every case is played once more under callgrind, which counts the instructions of its measured
// frames, all of them and those inside Bullet.
//
//   level_scaling [--rounds N] [--seconds S] [--instructions]   the tables, in Markdown
//   level_scaling --case LEVEL TRUCK SCENERY CREATURES GOODS [--seconds S]   one case's figures
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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

// The measured frames, up to `most` or until the level ends; the instruction counts are taken in
// this function alone (so it is never inlined).
[[gnu::noinline]] int MeasuredFrames(Program& program, GameManager& gm, int most, const char*& end) {
    int frames = 0;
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
    return frames;
}

// Plays one case and prints "frames wall_s cpu_s bullet_s step_s load_s dressing creatures goods end".
int RunCase(int level, int truck, const content::WorldScale& world, double seconds) {
    SetLogSink([](LogLevel, std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / ("dh-scaling-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    int frames = 0;
    double wall = 0, cpu = 0, bullet = 0, step = 0, load = 0;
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

        const PhysicsStats before = Physics::Stats();
        const double cpuStart = ThreadCpu();
        start = std::chrono::steady_clock::now();
        frames = MeasuredFrames(program, *GameManager::mee, static_cast<int>(seconds * 60), end);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = ThreadCpu() - cpuStart;
        const PhysicsStats after = Physics::Stats();
        bullet = after.bulletSeconds - before.bulletSeconds;
        step = after.stepSeconds - before.stepSeconds;
        program.Shutdown();
    }
    std::filesystem::remove_all(dir);
    std::printf("%d %.9f %.9f %.9f %.9f %.9f %d %d %d %s\n", frames, wall, cpu, bullet, step, load, work.dressing,
                work.creatures, work.goods, end);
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
    double frame = 0, cpu = 0, bullet = 0, glue = 0, rest = 0, load = 0;
    Work work;
    std::string end;
};

std::string CaseArguments(const Case& c, double seconds) {
    return " --case " + std::to_string(c.level) + " " + std::to_string(kTruck) + " " + std::to_string(c.world.scenery) +
           " " + std::to_string(c.world.creatures) + " " + std::to_string(c.world.goods) + " --seconds " +
           std::to_string(seconds);
}

// Reads a case's line of figures from its process, and waits for it to end.
std::optional<Run> ReadRun(FILE* child, int* framesOut = nullptr) {
    if (!child) return std::nullopt;
    int frames = 0;
    double wall = 0, cpu = 0, bullet = 0, step = 0, load = 0;
    Run r;
    std::array<char, 32> end{};
    const int fields = std::fscanf(child, "%d %lf %lf %lf %lf %lf %d %d %d %31s", &frames, &wall, &cpu, &bullet, &step,
                                   &load, &r.work.dressing, &r.work.creatures, &r.work.goods, end.data());
    const int status = pclose(child);
    if (fields != 10 || status != 0 || frames <= 0) return std::nullopt;
    const double n = frames;
    r.frame = wall / n;
    r.cpu = cpu / n;
    r.bullet = bullet / n;
    r.glue = (step - bullet) / n;
    r.rest = (wall - bullet) / n;
    r.load = load;
    r.end = end.data();
    if (framesOut) *framesOut = frames;
    return r;
}

// ---- instructions, counted by callgrind in the measured frames alone ----------------------------

struct Instructions {
    double all = 0, bullet = 0;  // per frame; Bullet's: inside the physics engine's libraries
};

bool IsBullet(std::string_view object) {
    return object.find("libBullet") != std::string_view::npos || object.find("libLinearMath") != std::string_view::npos;
}

// The totals of a callgrind profile (uncompressed names), and the instructions inside Bullet: the
// inclusive cost of every call from this program into Bullet's libraries, less that of Bullet's
// calls back into this program (its callbacks: motion states, contact reports).
std::optional<Instructions> ReadProfile(const std::string& path, std::string_view self) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return std::nullopt;
    Instructions total;
    bool haveTotal = false;
    std::string ob, fnOb, cob;
    bool afterCalls = false;
    std::array<char, 8192> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), f)) {
        std::string_view l(line.data());
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
        if (afterCalls) {
            // "<position> <inclusive cost>": the cost of the call just named.
            afterCalls = false;
            const std::size_t space = l.rfind(' ');
            const double cost = space == std::string_view::npos ? 0 : std::strtod(std::string(l.substr(space + 1)).c_str(), nullptr);
            const std::string& callee = cob.empty() ? fnOb : cob;
            if (fnOb == self && IsBullet(callee)) total.bullet += cost;
            if (IsBullet(fnOb) && callee == self) total.bullet -= cost;
            cob.clear();
        } else if (l.starts_with("ob=")) {
            ob = l.substr(3);
        } else if (l.starts_with("fn=")) {
            fnOb = ob;
        } else if (l.starts_with("cob=")) {
            cob = l.substr(4);
        } else if (l.starts_with("calls=")) {
            afterCalls = true;
        } else if (l.starts_with("totals:") || l.starts_with("summary:")) {
            total.all = std::strtod(std::string(l.substr(l.find(':') + 1)).c_str(), nullptr);
            haveTotal = true;
        }
    }
    std::fclose(f);
    if (!haveTotal) return std::nullopt;
    return total;
}

// Every case once under callgrind (the counts do not depend on the machine's load, so the cases
// run side by side), per frame.
std::optional<std::vector<Instructions>> CountInstructions(const std::string& self, double seconds) {
    std::vector<FILE*> children;
    std::vector<std::string> profiles;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        profiles.push_back((std::filesystem::temp_directory_path() /
                            ("dh-scaling-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".callgrind"))
                               .string());
        const std::string command =
            "valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=*MeasuredFrames*' "
            "--compress-strings=no --compress-pos=no --callgrind-out-file=" +
            profiles.back() + " " + self + CaseArguments(kCases[i], seconds) + " 2>/dev/null";
        children.push_back(popen(command.c_str(), "r"));
    }
    std::vector<Instructions> out;
    bool ok = true;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        int frames = 0;
        const auto run = ReadRun(children[i], &frames);
        const auto counted = run ? ReadProfile(profiles[i], self) : std::nullopt;
        std::filesystem::remove(profiles[i]);
        if (!counted) {
            std::fprintf(stderr, "level_scaling: no instruction counts for the case '%s'\n", kCases[i].what);
            ok = false;
            continue;
        }
        out.push_back({counted->all / frames, counted->bullet / frames});
    }
    if (!ok) return std::nullopt;
    return out;
}

// ---- the table ----------------------------------------------------------------------------------

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Figures {
    double frame, cpu, bullet, glue, rest, load;
    Work work;
    std::string ends;  // how the runs ended
    Instructions instructions;
};

Figures Summarise(const std::vector<Run>& runs) {
    auto of = [&](double Run::*field) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(r.*field);
        return Median(v);
    };
    Figures f{of(&Run::frame), of(&Run::cpu),  of(&Run::bullet),  of(&Run::glue),
              of(&Run::rest),  of(&Run::load), runs.front().work, {}, {}};
    std::vector<std::string> ends;
    for (const Run& r : runs)
        if (std::find(ends.begin(), ends.end(), r.end) == ends.end()) ends.push_back(r.end);
    for (const std::string& e : ends) {
        const auto n = std::count_if(runs.begin(), runs.end(), [&](const Run& r) { return r.end == e; });
        f.ends += (f.ends.empty() ? "" : ", ") + e + (ends.size() > 1 ? " ×" + std::to_string(n) : "");
    }
    return f;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 32> s{};
    std::snprintf(s.data(), s.size(), "%.*f", decimals, value);
    return s.data();
}
std::string Us(double seconds) { return Fixed(seconds * 1e6, 1); }
std::string Ratio(double value, double base) { return Fixed(base > 0 ? value / base : 0.0, 2); }
std::string Signed(double value, int decimals) {
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0"
    std::array<char, 32> s{};
    std::snprintf(s.data(), s.size(), "%+.*f", decimals, value);
    return s.data();
}

int RunTable(int rounds, double seconds, bool instructions) {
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
            const auto run = ReadRun(popen((self + CaseArguments(kCases[i], seconds)).c_str(), "r"));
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
    if (instructions) {
        std::fprintf(stderr, "level_scaling: counting instructions under callgrind\n");
        const auto counts = CountInstructions(self, seconds);
        if (!counts) return 1;
        for (std::size_t i = 0; i < f.size(); ++i) f[i].instructions = (*counts)[i];
    }
    const Figures& base = f.front();

    std::printf("| case | forests + hills | creatures | goods | frame µs | × | Bullet µs | × | rest µs | × | "
                "of it, physics glue µs | CPU µs | load ms | runs ended |\n"
                "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const Figures& c = f[i];
        std::printf("| %s | %d | %d | %d | %s | %s | %s | %s | %s | %s | %s | %s | %.0f | %s |\n", kCases[i].what,
                    c.work.dressing, c.work.creatures, c.work.goods, Us(c.frame).c_str(), Ratio(c.frame, base.frame).c_str(),
                    Us(c.bullet).c_str(), Ratio(c.bullet, base.bullet).c_str(), Us(c.rest).c_str(),
                    Ratio(c.rest, base.rest).c_str(), Us(c.glue).c_str(), Us(c.cpu).c_str(), c.load * 1e3, c.ends.c_str());
    }
    if (instructions) {
        auto rest = [](const Figures& x) { return x.instructions.all - x.instructions.bullet; };
        std::printf("\n| case | instructions per frame, thousands | × | in Bullet | × | the rest | × |\n"
                    "|---|--:|--:|--:|--:|--:|--:|\n");
        for (std::size_t i = 0; i < kCases.size(); ++i) {
            const Instructions& n = f[i].instructions;
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", kCases[i].what, Fixed(n.all / 1e3, 1).c_str(),
                        Ratio(n.all, base.instructions.all).c_str(), Fixed(n.bullet / 1e3, 1).c_str(),
                        Ratio(n.bullet, base.instructions.bullet).c_str(), Fixed(rest(f[i]) / 1e3, 1).c_str(),
                        Ratio(rest(f[i]), rest(base)).c_str());
        }
    }

    // How each grows: the step from the smallest to the largest case of each knob, per unit.
    auto find = [&](std::string_view what) -> const Figures& {
        for (std::size_t i = 0; i < kCases.size(); ++i)
            if (kCases[i].what == what) return f[i];
        return base;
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
    std::printf("\n| growth, per frame | frame µs | Bullet µs | rest µs |%s\n|---|--:|--:|--:|%s\n",
                instructions ? " instructions | in Bullet | the rest |" : "", instructions ? "--:|--:|--:|" : "");
    for (const Growth& g : growth) {
        auto step = [&](double from, double to) { return g.units > 0 ? (to - from) / g.units : 0.0; };
        std::printf("| %s | %s | %s | %s |", g.what, Signed(step(g.from.frame, g.to.frame) * 1e6, 2).c_str(),
                    Signed(step(g.from.bullet, g.to.bullet) * 1e6, 2).c_str(),
                    Signed(step(g.from.rest, g.to.rest) * 1e6, 2).c_str());
        if (instructions) {
            const Instructions& a = g.from.instructions;
            const Instructions& b = g.to.instructions;
            std::printf(" %s | %s | %s |", Signed(step(a.all, b.all), 0).c_str(),
                        Signed(step(a.bullet, b.bullet), 0).c_str(),
                        Signed(step(a.all - a.bullet, b.all - b.bullet), 0).c_str());
        }
        std::printf("\n");
    }
    const Figures& ten = find("level 10");
    std::printf("| level 10 over level 1 | ×%s | ×%s | ×%s |", Ratio(ten.frame, base.frame).c_str(),
                Ratio(ten.bullet, base.bullet).c_str(), Ratio(ten.rest, base.rest).c_str());
    if (instructions) {
        const Instructions& a = base.instructions;
        const Instructions& b = ten.instructions;
        std::printf(" ×%s | ×%s | ×%s |", Ratio(b.all, a.all).c_str(), Ratio(b.bullet, a.bullet).c_str(),
                    Ratio(b.all - b.bullet, a.all - a.bullet).c_str());
    }
    std::printf("\n\nTruck %d in every case; %d rounds of up to %g s of play per case after the %d frames of the "
                "opening cameras%s.\n",
                kTruck, rounds, seconds, kWarmUpFrames,
                instructions ? "; the instructions of one more run of each case under callgrind, in its measured "
                               "frames alone"
                             : "");
    return 0;
}

int Usage(FILE* to) {
    std::fprintf(to,
                 "Usage: level_scaling [--rounds N] [--seconds S] [--instructions]\n"
                 "       level_scaling --case LEVEL TRUCK SCENERY CREATURES GOODS [--seconds S]\n"
                 "The first form plays every case N times (9), S seconds of play each (40), in rounds, each\n"
                 "case in a fresh process, and prints the table of medians in Markdown; --instructions adds\n"
                 "the instructions per frame, counted by callgrind (valgrind) in one more run of each case.\n"
                 "The second plays one case (CREATURES and GOODS -1: the level's own; TRUCK 1 ... 10) and\n"
                 "prints one line of figures.\n");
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
    bool oneCase = false, instructions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        double v = 0;
        if (a == "--help" || a == "-h") return Usage(stdout);
        if (a == "--instructions") {
            instructions = true;
        } else if (a == "--rounds" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1) {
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
        const auto oneToTen = [](double v) { return v >= 1 && v <= 10 && v == static_cast<int>(v); };
        if (!oneToTen(caseArgs[0]) || !oneToTen(caseArgs[1])) return Usage(stderr);
        content::WorldScale world;
        world.scenery = static_cast<int>(caseArgs[2]);
        world.creatures = static_cast<int>(caseArgs[3]);
        world.goods = static_cast<int>(caseArgs[4]);
        return RunCase(static_cast<int>(caseArgs[0]), static_cast<int>(caseArgs[1]) - 1, world, seconds);
    }
    return RunTable(rounds, seconds, instructions);
}
