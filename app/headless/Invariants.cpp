// The invariants read the game only through what it exposes for reading: the store, the clock, the
// level controller's pages and the simulated ad services' screen.
#include "app/headless/Invariants.h"

#include <array>

#include "app/Program.h"
#include "game/GameManager.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"
#include "state/GameEnums.h"

namespace dh::headless {
namespace {

// Error lines of the game's design that report nothing wrong: its debug lines at the level's start
// and the ad rotation holding an interstitial back (a cool-down, or an empty slot of the rotation).
constexpr std::array<std::string_view, 5> kExpectedErrors = {
    "Playarea CarIndex::::",
    "Playarea texture index::::",
    "==:LevelNum",
    "------- Wait for addelay or Ads Not Activated",
    "----------- Ads Not Activated",
};

std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

// The flag keys with the length each keeps.
std::vector<std::pair<std::string, std::size_t>> FlagKeys() {
    // Eleven keys: one of 10 flags, and one of 5 flags for each of the ten trucks. The sizes agree
    // with TRUCK 0 … 9 and PAINT 0 … 4 of `select`, so they must change together.
    std::vector<std::pair<std::string, std::size_t>> keys{{GameEnums::vehicleBought, 10}};
    for (int truck = 0; truck < 10; ++truck) keys.emplace_back(GameEnums::UnlockTexturesKey(truck), 5);
    return keys;
}

}  // namespace

bool Invariants::ExpectedError(std::string_view line) {
    for (std::string_view expected : kExpectedErrors)
        if (line.find(expected) != std::string_view::npos) return true;
    return false;
}

// Only sets a mark; the new starting values are read by the next Check.
void Invariants::Forget() { rebaseline_ = true; }

// Returns at the first broken rule, so one message comes out even if several broke. A value that
// breaks a rule is not remembered, so the next check compares with the last good one again.
std::string Invariants::Check(Program& program, const std::vector<std::string>& errors) {
    ++checks_;
    for (const std::string& line : errors)
        if (!ExpectedError(line)) return "no unexpected error line; the game logged " + Quoted(line);

    PrefsStore& store = program.store();
    std::map<std::string, PrefsStore::Value, std::less<>> values;
    for (auto& [key, value] : store.All()) values.emplace(key, value);
    // An absent key and a text both give nullopt, so callers that must tell them apart look in
    // `values` first.
    auto intOf = [&](const std::string& key) -> std::optional<int> {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        if (const int* i = std::get_if<int>(&it->second)) return *i;
        return std::nullopt;
    };

    // An unexpected error line returns above this, which leaves the mark set for the next check.
    if (rebaseline_) {
        // What the store holds now is where the game goes on from, whatever its shape.
        rebaseline_ = false;
        unlockedLevels_ = intOf(GameEnums::LevelsUnlocked);
        flags_.clear();
        for (const auto& [key, length] : FlagKeys())
            if (auto it = values.find(key); it != values.end())
                if (const std::string* text = std::get_if<std::string>(&it->second)) flags_[key] = *text;
    }

    // A balance of exactly 0 passes.
    if (auto coins = intOf(GameEnums::TotalCoins); coins && *coins < 0)
        return "a coin balance of at least 0; \"TotalCoins\" holds " + std::to_string(*coins);

    if (auto it = values.find(GameEnums::LevelsUnlocked); it != values.end()) {
        auto levels = intOf(GameEnums::LevelsUnlocked);
        if (!levels) return "\"UnlockedLevels\" holding a number; it holds a text";
        if (unlockedLevels_ && *levels < *unlockedLevels_)
            return "\"UnlockedLevels\" never to decrease; it went from " + std::to_string(*unlockedLevels_) + " to " +
                   std::to_string(*levels);
        // Remembered only after the comparison: going from 3 to 5 stores 5, and a later 4 then
        // fails.
        unlockedLevels_ = *levels;
    } else if (unlockedLevels_) {
        // Counts as a loss only if a number was seen before; a store that never had the key
        // passes.
        return "\"UnlockedLevels\" never to decrease; it was " + std::to_string(*unlockedLevels_) + " and is gone";
    }

    for (const auto& [key, length] : FlagKeys()) {
        auto it = values.find(key);
        auto seen = flags_.find(key);
        if (it == values.end()) {
            if (seen != flags_.end()) return Quoted(key) + " to stay; it held " + Quoted(seen->second) + " and is gone";
            continue;
        }
        const std::string* text = std::get_if<std::string>(&it->second);
        // Stands before the shape rules on purpose: an odd text taken over after Forget is
        // tolerated until it changes.
        if (text && seen != flags_.end() && *text == seen->second) continue;  // unchanged since last seen
        if (!text) return Quoted(key) + " holding a text; it holds the number " + std::to_string(std::get<int>(it->second));
        if (text->size() != length || text->find_first_not_of("01") != std::string::npos)
            return Quoted(key) + " as " + std::to_string(length) + " characters of '0' and '1'; it holds " + Quoted(*text);
        if (seen != flags_.end())
            for (std::size_t i = 0; i < length && i < seen->second.size(); ++i)
                if (seen->second[i] == '1' && (*text)[i] == '0')
                    return Quoted(key) + " never to lose a '1'; it went from " + Quoted(seen->second) + " to " +
                           Quoted(*text);
        flags_[key] = *text;
    }

    // Without a runtime there is no clock or scene to judge, so only the rules on errors and the
    // store apply.
    if (Runtime* rt = program.runtime()) {
        sdk::sim::SimServices& services = program.services();
        if (services.FullScreenCount() > 1)
            return "at most one full-screen ad at a time; " + std::to_string(services.FullScreenCount()) + " are up";
        // Either a full-screen ad or a stopping page excuses the stopped clock. A null GameManager
        // counts as no page showing.
        if (rt->clock().timeScale == 0 && !services.FullScreenUp() &&
            !(GameManager::mee && GameManager::mee->StoppingPageShown()))
            return "a time scale of 0 only under the pause, resume or fail page or a full-screen ad; it is 0 in "
                   "scene " +
                   Quoted(rt->ActiveSceneName()) + " with none of them showing";
    }
    return {};
}

}  // namespace dh::headless
