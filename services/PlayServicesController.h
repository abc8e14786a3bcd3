// PlayServicesController: signs the player in to the game services (once per run, at the first menu:
// interactively until a sign-in has succeeded on this device, silently after), opens the service's
// leaderboard and achievements screens (or starts a sign-in when signed out), unlocks the
// achievement of a level number at a level's completion and submits the coin balance as the score.
// The ad manager reaches it through its peer seat, AdPeers::gameServices, which it claims when it
// wakes. Lives on the first scene's kept object.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/sdk/AnswerRelay.h"

namespace dh {

class PlayServicesController : public Behaviour<PlayServicesController>, public AdPeers::GameServices {
public:
    static inline PlayServicesController* instance = nullptr;

    // The level at position k unlocks the achievement at position k of AchievementIds.
    std::vector<int> UnlockAchievementsInLvls;
    std::array<std::string, 10> AchievementIds;  // filled when the component starts
    bool IsCheckedSignIn = false;

    // The game-services ids, from the settings (achievement_1 … achievement_10, leaderboard_best_score).
    struct GPGSIds {
        static std::string achievement(int k);  // k = 1 … 10
        static std::string leaderboard_best_score();
    };

    static constexpr const char* kIsGoogleAuthenticate = "IsGoogleAuthenticate";

    PlayServicesController();
    PlayServicesController(const PlayServicesController& other);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckAutoSignIn() override;
    void SignIn();
    void SignInCallback(bool success);
    void ShowLeaderBoards() override;
    void ShowAchievements() override;
    void Check_UnlockAchievement(int LvlNo) override;
    void SubmitScoreToLB(int score) override;
    // The menu's sign-out button.
    void SignOut();

    bool IsAuthenticated() const;

private:
    sdk::AnswerRelay answers_;
};

}  // namespace dh
