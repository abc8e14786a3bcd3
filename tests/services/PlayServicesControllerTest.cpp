// The game-services controller against the simulated service: the sign-in check of each run
// (interactive until one succeeded, silent after, once per run however often the menu shows), the
// screens that start a sign-in when signed out, and which level numbers unlock which achievement.
#include <gtest/gtest.h>

#include "EngageWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "services/PlayServicesController.h"

namespace dh::test {
namespace {

using Screen = sdk::sim::SimGameServices::Screen;

class PlayServicesTest : public EngageWorld {
protected:
    void Start(std::vector<int> levels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        Run([levels] {
            GameObject::Create("Framework")->AddComponent<PlayServicesController>().UnlockAchievementsInLvls = levels;
        });
    }
    PlayServicesController& ps() { return *PlayServicesController::instance; }
    sdk::sim::SimGameServices& gs() { return sim().gameServices(); }
    // The menu shows: the ad manager asks for the check; the sign-in's answer comes a little later.
    void Menu() {
        ps().CheckAutoSignIn();
        Seconds(0.5);
    }
};

TEST_F(PlayServicesTest, InteractiveUntilASignInSucceededThenSilentOncePerRun) {
    gs().SetSignInOutcome(false);
    Start();
    EXPECT_EQ(gs().defaultLeaderboard(), "LEADERBOARD-BEST");
    EXPECT_EQ(ps().AchievementIds[9], "ACHIEVEMENT-10");
    Menu();
    Menu();
    EXPECT_EQ(gs().interactiveSignIns(), 1);
    EXPECT_TRUE(Logged(" Sign-in failed!"));
    EXPECT_EQ(Prefs::GetString("IsGoogleAuthenticate", "false"), "false");

    gs().SetSignInOutcome(true);
    Start();
    Menu();
    EXPECT_EQ(gs().interactiveSignIns(), 1);  // asked again, since none has succeeded yet
    EXPECT_TRUE(Logged(" Signed in!"));
    EXPECT_EQ(Prefs::GetString("IsGoogleAuthenticate"), "true");

    Start();
    Menu();
    Menu();
    EXPECT_EQ(gs().interactiveSignIns(), 0);
    EXPECT_EQ(gs().silentSignIns(), 1);
    EXPECT_TRUE(Logged("------------ Google Authenticating in background"));
    EXPECT_TRUE(gs().IsAuthenticated());
}

TEST_F(PlayServicesTest, ScreensOpenOnlyWhenSignedInAndOtherwiseStartASignIn) {
    gs().SetSignInOutcome(false);
    Start();
    ps().ShowLeaderBoards();
    Seconds(0.5);
    EXPECT_EQ(gs().screen(), Screen::None);
    EXPECT_EQ(gs().interactiveSignIns(), 1);
    EXPECT_TRUE(Logged("Cannot show leaderboard: not authenticated"));
    ps().ShowAchievements();
    Seconds(0.5);
    EXPECT_TRUE(Logged("Cannot show Achievements, not logged in"));

    gs().SetSignInOutcome(true);
    ps().ShowAchievements();
    Seconds(0.5);
    EXPECT_EQ(gs().screen(), Screen::None);  // the player presses again once signed in
    ps().ShowAchievements();
    EXPECT_EQ(gs().screen(), Screen::Achievements);
    ps().ShowLeaderBoards();
    EXPECT_EQ(gs().screen(), Screen::Leaderboard);
    EXPECT_EQ(gs().interactiveSignIns(), 3);
}

TEST_F(PlayServicesTest, LevelNumbersUnlockTheAchievementAtTheirPosition) {
    gs().SetSignInOutcome(true);
    Start({5, 10, 20});
    const struct {
        int level;
        const char* unlocks;  // null: none
    } cases[] = {{7, nullptr}, {10, "ACHIEVEMENT-2"}, {5, "ACHIEVEMENT-1"}, {20, "ACHIEVEMENT-3"}};

    // Signed out, nothing is unlocked, nor remembered for later.
    ps().Check_UnlockAchievement(10);
    Frames(1);
    EXPECT_TRUE(gs().unlocked().empty());
    EXPECT_TRUE(Logged("--------------- CheckUnlockAchievement 22222222 indx=1"));

    Menu();
    ASSERT_TRUE(gs().IsAuthenticated());
    EXPECT_TRUE(gs().unlocked().empty());
    for (const auto& c : cases) {
        const auto before = gs().unlocked().size();
        ClearLog();
        ps().Check_UnlockAchievement(c.level);
        Frames(1);
        EXPECT_TRUE(Logged("--------------- CheckUnlockAchievement 1111 lvlno=" + std::to_string(c.level)));
        if (c.unlocks) {
            EXPECT_TRUE(gs().Unlocked(c.unlocks)) << c.level;
            EXPECT_TRUE(Logged("Achievement unlockedTrue")) << c.level;
        } else {
            EXPECT_EQ(gs().unlocked().size(), before) << c.level;
            EXPECT_FALSE(Logged("22222222")) << c.level;
        }
    }
    // A later report of the same level reports the same achievement again.
    ClearLog();
    ps().Check_UnlockAchievement(10);
    Frames(1);
    EXPECT_TRUE(Logged("Achievement unlockedTrue"));

    ps().SubmitScoreToLB(1500);
    Frames(1);
    EXPECT_EQ(gs().lastScore(), 1500);
    EXPECT_TRUE(Logged("Score submitted to LBTrue"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace dh::test
