// What must hold after every frame of the game, whatever a player does: no error line the game's
// own design does not log in plain play, a coin balance the game never spends below 0, open levels
// that never close again, ownership and paint strings that keep their length and hold only '0' and
// '1' (a '1' never goes back to '0'), a stopped clock only under a page that stops it or a
// full-screen ad, and at most one full-screen ad at a time. The runner's `watch invariants` checks
// them; the monkey player plays under it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {
class Program;
}

namespace dh::headless {

class Invariants {
public:
    // What broke in the frame just run, or "" when everything holds. `errors` are the error lines
    // the game logged in it.
    std::string Check(Program& program, const std::vector<std::string>& errors);
    // The store was written from outside the game (a script's `prefs`): the values seen so far are
    // no longer the game's own, so the comparisons start again from what the store holds at the
    // next check, and only what the game changes after it is held to the rules.
    void Forget();

    // Whether the game's design logs this error line in plain play (its own debug lines, an ad
    // the rotation holds back), so that it reports nothing wrong.
    static bool ExpectedError(std::string_view line);

    // The frames checked so far.
    long checks() const { return checks_; }

private:
    long checks_ = 0;
    bool rebaseline_ = false;
    std::optional<int> unlockedLevels_;
    std::map<std::string, std::string, std::less<>> flags_;  // "CarsUnlocked", "UnlockTexture…": last seen
};

}  // namespace dh::headless
