// The monkey's choices. It reads the game only to know what a player could do now (which buttons a
// click reaches, which on-screen controls a finger lands on, whether an ad covers the screen), and
// acts only through the runner's commands, so that the lines it writes are the whole of the run.
#include "app/headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/headless/ScenarioRunner.h"
#include "game/TruckController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh::headless {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The on-screen driving controls a finger may hold down.
constexpr const char* kHoldable[] = {"SteerLeftBtn", "SteerRightBtn", "ThrottleBtn", "BrakeBtn"};

struct Target {
    std::string name;  // as a script names it: the object's name, or its path where the name is shared
    GameObject* object;
};

// The buttons a player's click reaches now, each by a name that the runner's `press` resolves to
// it alone (a button no name singles out is left out).
std::vector<Target> PressableButtons(Runner& r) {
    std::vector<GameObject*> ready;
    for (internal::ObjectSet* set : r.program().runtime()->world().LoadedSets())
        for (auto& o : set->objects) {
            if (o->destroyRequested() || !o->activeInHierarchy()) continue;
            auto* b = o->GetComponent<Button>();
            if (b && b->CanPress() && !ui::Covered(*o)) ready.push_back(o.get());
        }
    std::map<std::string, int> named;
    for (GameObject* o : ready) ++named[o->name];
    std::vector<Target> out;
    for (GameObject* o : ready) {
        if (named[o->name] == 1) {
            out.push_back({o->name, o});
            continue;
        }
        const std::string path = Runner::PathOf(*o);
        int matches = 0;
        for (GameObject* same : r.FindObjects(path, false))
            matches += static_cast<int>(std::find(ready.begin(), ready.end(), same) != ready.end());
        if (matches == 1) out.push_back({path, o});
    }
    return out;
}

// Whether a finger put on the centre of `o` lands on it (or on something it holds), as the
// runner's `hold` asks.
bool FingerLandsOn(GameObject& o) {
    GameObject* lands = ui::EventSystem::PointerTarget(ui::CentreOf(o));
    for (GameObject* at = lands; at; at = at->parent())
        if (at == &o) return true;
    for (GameObject* at = &o; at; at = at->parent())
        if (at == lands) return true;
    return false;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed) : rng_(seed) {
    gameSeed_ = rng_() | 1;  // never 0, which would make the game's own draws differ run to run
}

int Monkey::Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
double Monkey::Unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

std::vector<std::string> Monkey::Opening() {
    return {"seed " + std::to_string(gameSeed_),
            // The notification schedule reads the device's clock: a fixed one replays the same.
            "device-clock 2026-06-01T09:00:00", "watch invariants", "boot"};
}

std::string Monkey::Next(Runner& r) {
    if (r.quit()) {
        // The game asked to quit and has ended: a player starts it again, and nothing of what the
        // monkey was in the middle of goes on.
        pending_.clear();
        acted_ = false;
        ++actions_;
        return "restart";
    }
    if (!pending_.empty()) {
        std::string line = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return line;
    }
    if (acted_) {
        acted_ = false;
        // Mostly a few frames; now and then long enough for the game's own timers (the resume
        // offer's five seconds, an opening camera, a level's clock) to run out.
        const double longer = TruckController::mee ? 0.1 : 0.03;  // a level takes a while to drive
        const int frames = Unit() < longer ? Int(60, 600) : Int(1, 24);
        return "frames " + std::to_string(frames);
    }
    acted_ = true;
    std::string line = Act(r);
    // Waiting (nothing to do, or an ad covers the screen) is no action.
    if (line.rfind("frames ", 0) != 0) ++actions_;
    return line;
}

std::string Monkey::Act(Runner& r) {
    Program& program = r.program();
    if (!program.running()) return "boot";
    auto& services = program.services();

    // The outside world changes whatever the screen shows.
    const double world = Unit();
    if (world < 0.12) {
        const double w = Unit();
        static const std::vector<std::string> nets{"wifi", "wifi", "carrier", "offline"};
        static const std::vector<std::string> networks{"admob", "ironsource", "engineads"};
        static const std::vector<std::string> fills{"ready", "ready", "none", "fail-load"};
        static const std::vector<std::string> outcomes{"finish", "finish", "skip", "close-early", "fail"};
        if (w < 0.2) return "net " + Pick(nets);
        if (w < 0.4) return "ads " + Pick(networks) + " interstitial " + (Unit() < 0.7 ? "ready" : "none");
        if (w < 0.6) return "ads " + Pick(networks) + " video " + Pick(fills);
        if (w < 0.75) return "ads video-outcome " + Pick(outcomes);
        if (w < 0.82) return std::string("signin ") + (Unit() < 0.7 ? "accept" : "cancel");
        if (w < 0.9) return Unit() < 0.5 ? "push open" : "push open coins=" + std::to_string(Int(1, 500));
        return "device-clock +" + std::to_string(Int(1, 72));
    }
    if (world < 0.1215) return "restart";

    // A full-screen ad covers the game: a player only waits for it (it ends by itself in a script).
    if (services.FullScreenUp()) return "frames " + std::to_string(Int(10, 60));
    if (services.gameServices().screen() != sdk::sim::SimGameServices::Screen::None && Unit() < 0.5)
        return "gs close";

    // Where the action falls, as shares that add up: a player in a level mostly drives, one in the
    // front-end mostly presses.
    struct Mix {
        double press, drag, back, drive, autopilot, hold;
    };
    static constexpr Mix kFrontEnd{0.45, 0.55, 0.60, 0.75, 0.82, 0.88};
    static constexpr Mix kLevel{0.08, 0.16, 0.18, 0.45, 0.70, 0.85};
    const Mix& mix = TruckController::mee ? kLevel : kFrontEnd;
    const double a = Unit();
    if (a < mix.press) {
        std::vector<Target> buttons = PressableButtons(r);
        if (!buttons.empty()) {
            const Target& t = Pick(buttons);
            if (Unit() < 0.85) return "press " + QuoteWord(t.name);
            // A tap through the fingers' path: down on its centre, up a frame or two later.
            const Vec2 at = ui::CentreOf(*t.object);
            pending_.push_back("frames " + std::to_string(Int(1, 3)));
            pending_.push_back("touch end 1");
            return "touch begin 1 " + Number(std::round(at.x)) + " " + Number(std::round(at.y));
        }
    }
    if (a < mix.drag) {
        // One finger dragged over the screen, or two at once (the cameras look around and zoom with
        // them).
        const int fingers = Unit() < 0.7 ? 1 : 2;
        std::vector<Vec2> at;
        std::vector<std::string> begins;
        for (int f = 1; f <= fingers; ++f) {
            at.push_back({static_cast<float>(Int(0, 1920)), static_cast<float>(Int(0, 1080))});
            begins.push_back("touch begin " + std::to_string(f) + " " + Number(at.back().x) + " " + Number(at.back().y));
        }
        for (int f = 1; f < fingers; ++f) pending_.push_back(begins[static_cast<std::size_t>(f)]);
        const int steps = Int(1, 8);
        for (int i = 0; i < steps; ++i) {
            pending_.push_back("frames " + std::to_string(Int(1, 4)));
            for (int f = 1; f <= fingers; ++f) {
                Vec2& p = at[static_cast<std::size_t>(f - 1)];
                p.x = std::clamp(p.x + static_cast<float>(Int(-200, 200)), 0.0f, 1920.0f);
                p.y = std::clamp(p.y + static_cast<float>(Int(-120, 120)), 0.0f, 1080.0f);
                pending_.push_back("touch move " + std::to_string(f) + " " + Number(p.x) + " " + Number(p.y));
            }
        }
        for (int f = 1; f <= fingers; ++f) pending_.push_back("touch end " + std::to_string(f));
        return begins.front();
    }
    if (a < mix.back) return "key back";
    if (a < mix.drive) {
        static const std::vector<double> levels{-1, -0.5, 0, 0, 0.5, 1, 1};
        const double throttle = Pick(levels), steer = Pick(levels);
        const double brake = Unit() < 0.2 ? Pick(std::vector<double>{0.5, 1}) : 0;
        return "drive " + Number(throttle) + " " + Number(brake) + " " + Number(steer);
    }
    if (a < mix.autopilot) return Unit() < 0.75 ? "autopilot on" : "autopilot off";
    if (a < mix.hold) {
        // A hold of an on-screen control for a while.
        std::vector<std::string> free;
        for (const char* name : kHoldable) {
            auto objs = r.FindObjects(name, true);
            if (objs.size() != 1 || !objs[0]->GetComponent<Widget>() || !FingerLandsOn(*objs[0])) continue;
            if (std::any_of(r.fingers.begin(), r.fingers.end(), [&](const Runner::Finger& f) { return f.held == name; }))
                continue;
            free.emplace_back(name);
        }
        if (!free.empty()) {
            const std::string name = Pick(free);
            pending_.push_back("frames " + std::to_string(Int(5, 120)));
            pending_.push_back("release " + name);
            return "hold " + name;
        }
    }
    return "frames " + std::to_string(Int(1, 30));
}

int PlayMonkey(Runner& runner, const MonkeyOptions& options, std::ostream& scenario, MonkeyTally* tally) {
    Monkey monkey(options.seed);
    const long frames = std::lround(options.minutes * 60 / kFrameSeconds);
    int number = 0;
    scenario << "# A monkey's run: dinohaul-monkey --seed " << options.seed << " --minutes "
             << Number(options.minutes) << "\n# Replay: dinohaul --headless --scenario THIS_FILE --data-dir EMPTY_FOLDER\n";
    number += 2;
    auto play = [&](const std::string& line) {
        scenario << line << '\n';
        scenario.flush();
        if (tally) {
            ++tally->lines;
            tally->actions = monkey.actions();
        }
        return runner.RunLine(line, ++number);
    };
    if (options.watchStore)
        if (int status = play("watch store"); status >= 0) return status;
    for (const std::string& line : monkey.Opening())
        if (int status = play(line); status >= 0) return status;
    while (runner.framesStepped() < frames)
        if (int status = play(monkey.Next(runner)); status >= 0) return status;
    return runner.Finish();
}

}  // namespace dh::headless
