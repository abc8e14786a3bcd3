// The simulated game service. Sign-ins end the way the world says (scripts: `signin accept|cancel`,
// for silent and interactive ones alike), or, when the host ends them (the desktop), an interactive
// sign-in waits for the player's answer in the host's sign-in dialog and a silent one succeeds only
// where the player has let the game sign in before. The leaderboard and achievements screens open
// only while signed in and stay until closed. The consent, the best score and the unlocked
// achievements are kept in a file of the data folder.
//
// Main thread for every call; answers go out on the simulation's worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/GameServices.h"
#include "platform/sdk/sim/GameServicesFile.h"

namespace dh::sdk::sim {

class SimServices;

class SimGameServices : public GameServices {
public:
    explicit SimGameServices(SimServices& world) : world_(world) {}

    void Initialize(const GameServicesConfig& config) override;
    void Activate() override { active_ = true; }
    void SetDefaultLeaderboard(const std::string& leaderboardId) override { defaultLeaderboard_ = leaderboardId; }
    bool IsAuthenticated() const override { return signedIn_; }
    void Authenticate(bool silent, Answer answer) override;
    void SignOut() override;
    void ShowLeaderboardScreen() override;
    void ShowAchievementsScreen() override;
    void ReportProgress(const std::string& achievementId, double percent, Answer answer) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer answer) override;

    // ---- the world ------------------------------------------------------------------------------
    void SetDataFile(std::filesystem::path file);
    // How the sign-ins the world ends come out (true: the player accepts).
    void SetSignInOutcome(bool accept) { accept_ = accept; }

    // ---- checks and the host --------------------------------------------------------------------
    enum class Screen { None, Leaderboard, Achievements };
    Screen screen() const { return screen_; }
    // The player closes the screen; false when none was showing.
    bool CloseScreen();
    // An interactive sign-in is waiting for the host's dialog.
    bool SignInWaiting() const { return static_cast<bool>(waiting_); }
    // The player answers the sign-in dialog; false when none was waiting.
    bool AnswerSignIn(bool accept);
    int interactiveSignIns() const { return interactive_; }
    int silentSignIns() const { return silent_; }
    // The last score the leaderboard accepted in this run.
    std::optional<std::int64_t> lastScore() const { return lastScore_; }
    std::optional<std::int64_t> bestScore() const { return file_.bestScore; }
    bool Unlocked(const std::string& achievementId) const { return file_.achievements.contains(achievementId); }
    std::vector<std::string> unlocked() const { return {file_.achievements.begin(), file_.achievements.end()}; }
    const std::string& defaultLeaderboard() const { return defaultLeaderboard_; }
    bool initialized() const { return initialized_ && active_; }
    bool debugLog() const { return debugLog_; }

    // The program ended: signed out of this run, screens closed, the run's counts back to 0; the
    // consent, scores and achievements stay.
    void EndRun();

private:
    void Finish(bool success, Answer answer);
    void Save();

    SimServices& world_;
    std::filesystem::path path_;
    GameServicesFile file_;
    bool accept_ = true;
    bool initialized_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::uint64_t run_ = 0;  // answers of an earlier run are dropped
    Answer waiting_;
    std::string defaultLeaderboard_;
    Screen screen_ = Screen::None;
    int interactive_ = 0;
    int silent_ = 0;
    std::optional<std::int64_t> lastScore_;
};

}  // namespace dh::sdk::sim
