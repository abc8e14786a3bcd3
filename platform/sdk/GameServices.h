// The game-services platform as the game uses it: sign-in (silent, or interactive with the service's
// own sign-in screen), its leaderboard and achievements screens, and reports of achievement progress
// and scores. Answers come on the service's own threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dh::sdk {

struct GameServicesConfig {
    bool debugLog = false;  // the service writes its own debug lines
};

class GameServices {
public:
    virtual ~GameServices() = default;

    // Initialises the service with the configuration and makes it the game's active platform.
    virtual void Initialize(const GameServicesConfig& config) = 0;
    virtual void Activate() = 0;
    // The leaderboard the leaderboard screen opens on.
    virtual void SetDefaultLeaderboard(const std::string& leaderboardId) = 0;
    virtual bool IsAuthenticated() const = 0;
    using Answer = std::function<void(bool success)>;
    // A silent sign-in shows nothing; an interactive one may show the service's sign-in screen.
    virtual void Authenticate(bool silent, Answer answer) = 0;
    virtual void SignOut() = 0;
    virtual void ShowLeaderboardScreen() = 0;
    virtual void ShowAchievementsScreen() = 0;
    // `percent` 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double percent, Answer answer) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer answer) = 0;
};

}  // namespace dh::sdk
