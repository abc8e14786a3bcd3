// The monkey player: plays the game headless through the scenario runner by choosing, every few
// frames, a random action among those a player has at that moment (press a button that a click
// would reach, tap it, the Back key, a finger dragged over the screen, the truck's controls and
// its autopilot, a hold of the on-screen controls, a restart of the program) and changing the
// outside world now and then (the network, what the ad networks have to give and how videos end,
// sign-ins, notifications, the device's clock). The runner watches the game's invariants after
// every frame, and every line played goes to the scenario, so that a failure replays with
//   dinohaul --headless --scenario FILE --data-dir EMPTY_FOLDER
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace dh::headless {

class Runner;

class Monkey {
public:
    explicit Monkey(std::uint64_t seed);

    // The lines a run starts with: the game's seed, a fixed device clock, the invariants, boot.
    std::vector<std::string> Opening();
    // The next line to play in `runner`'s game as it is now.
    std::string Next(Runner& runner);
    // The actions chosen so far: a tap, a drag or a hold counts once, waiting not at all.
    long actions() const { return actions_; }

private:
    std::string Act(Runner& runner);
    int Int(int lo, int hi);  // lo … hi, both included
    double Unit();            // 0 … 1
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    }

    std::mt19937_64 rng_;
    std::uint64_t gameSeed_;
    // The rest of an action that takes several lines (a tap, a drag, a hold), played before the
    // next choice, so that every finger the monkey puts down is lifted again.
    std::vector<std::string> pending_;
    bool acted_ = false;                // the last line was an action: frames go by before the next
    long actions_ = 0;
};

struct MonkeyOptions {
    std::uint64_t seed = 1;
    double minutes = 1;        // of the game's frames: 3600 frames of 1/60 s a minute
    bool watchStore = false;   // the scenario prints every write of the store (`watch store`)
};

// What a run did, for its closing line.
struct MonkeyTally {
    long lines = 0;    // of the scenario, the opening included
    long actions = 0;  // chosen by the monkey (Monkey::actions)
};

// Plays until the minutes have gone by or a line fails. Every line is written to `scenario` (and
// flushed) before it runs, so that a crash leaves the script that led to it. Returns the exit
// status of the runner: 0 when every invariant held to the end.
int PlayMonkey(Runner& runner, const MonkeyOptions& options, std::ostream& scenario, MonkeyTally* tally = nullptr);

}  // namespace dh::headless
