// What the simulated game service keeps in the data folder: whether the player has let the game sign
// in (so that a silent sign-in succeeds), the best score of the leaderboard, and the unlocked
// achievements. ParseGameServicesFile reads the bytes of the file and refuses anything it did not
// write.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace dh::sdk::sim {

struct GameServicesFile {
    bool consented = false;
    std::optional<std::int64_t> bestScore;
    std::set<std::string> achievements;
};

std::string WriteGameServicesFile(const GameServicesFile& file);
std::optional<GameServicesFile> ParseGameServicesFile(std::string_view bytes, std::string& error);

}  // namespace dh::sdk::sim
