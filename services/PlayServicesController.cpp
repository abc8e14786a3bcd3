// Game-services sign-in, screens, achievements and the leaderboard.
#include "services/PlayServicesController.h"

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh {

// Reaches the game service through sdk::Services::Games(), looked up at each use and null on a
// device without one. Awake opens the answer relay, Start initialises the service and fills the
// achievement ids, and OnDestroy closes the relay. A sign-in's answer comes back through the relay
// to SignInCallback, which saves the flag that CheckAutoSignIn reads on a later run to choose a
// silent sign-in over an interactive one. Screens, achievements and scores go out only while the
// player is authenticated.
std::string PlayServicesController::GPGSIds::achievement(int k) {
    return Settings::Current().Get("gameservices.achievement_" + std::to_string(k));
}

std::string PlayServicesController::GPGSIds::leaderboard_best_score() {
    return Settings::Current().Get("gameservices.leaderboard_best_score");
}

PlayServicesController::PlayServicesController() {
    Operation("CheckAutoSignIn", &PlayServicesController::CheckAutoSignIn);
    Operation("SignIn", &PlayServicesController::SignIn);
    Operation("ShowLeaderBoards", &PlayServicesController::ShowLeaderBoards);
    Operation("ShowAchievements", &PlayServicesController::ShowAchievements);
    Operation("Check_UnlockAchievement", &PlayServicesController::Check_UnlockAchievement);
    Operation("SubmitScoreToLB", &PlayServicesController::SubmitScoreToLB);
    Operation("SignOut", &PlayServicesController::SignOut);
}

// A copy takes over only the level list. The achievement ids, IsCheckedSignIn and the relay begin
// at their defaults, so the copy depends on its own Awake and Start.
PlayServicesController::PlayServicesController(const PlayServicesController& other)
    : Behaviour<PlayServicesController>(other), UnlockAchievementsInLvls(other.UnlockAchievementsInLvls) {}

void PlayServicesController::Awake() {
    ClaimSingleton(instance, *this);
    ClaimSingleton(AdPeers::gameServices, *this);
    IsCheckedSignIn = false;
    // The relay is tied to the main thread before Start or a sign-in hands out a callback; with no
    // current runtime it stays unopened.
    if (Runtime* rt = Runtime::Current()) answers_.Open(rt->mainThread());
}

void PlayServicesController::OnDestroy() {
    // The relayed sign-in callbacks capture this, so the relay is closed when the component goes.
    answers_.Close();
}

// False also when there is no service, so callers that got true use Games() without a null check
// of their own.
bool PlayServicesController::IsAuthenticated() const {
    const sdk::GameServices* games = sdk::Services::Games();
    return games && games->IsAuthenticated();
}

void PlayServicesController::Start() {
    if (sdk::GameServices* games = sdk::Services::Games()) {
        sdk::GameServicesConfig config;  // the default client configuration
        config.debugLog = true;
        games->Initialize(config);
        games->Activate();
        games->SetDefaultLeaderboard(GPGSIds::leaderboard_best_score());
    } else {
        Log("------------ PlayServices: no game service on this device");  // the game does without
    }
    Log("------------ PlayServices IsAuthenticated=", IsAuthenticated());
    // Settings count from 1 and the array from 0: k = 1 fills slot 0 and k = 10 fills slot 9. The
    // bound must match the array's size.
    for (int k = 1; k <= 10; ++k) AchievementIds[static_cast<std::size_t>(k - 1)] = GPGSIds::achievement(k);
}

// ---- sign-in -----------------------------------------------------------------------------------------

void PlayServicesController::CheckAutoSignIn() {
    if (IsCheckedSignIn) return;
    // The flag is saved as text, and an absent one reads as "false", so a device without a
    // successful sign-in gets the interactive one.
    if (Prefs::GetString(kIsGoogleAuthenticate, "false") == "false") {
        SignIn();
    } else {
        Log("------------ Google Authenticating in background");
        if (sdk::GameServices* games = sdk::Services::Games())
            games->Authenticate(true, answers_.Relay([this](bool success) { SignInCallback(success); }));
    }
    // Set whether or not the attempt succeeds or a service exists, so a failure is not retried
    // from here in the same run.
    IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
    sdk::GameServices* games = sdk::Services::Games();
    if (!games || games->IsAuthenticated()) return;
    games->Authenticate(false, answers_.Relay([this](bool success) { SignInCallback(success); }));
}

// A failure leaves the saved flag as it was: a first-time player is asked again next run, a
// returning one still gets the silent attempt.
void PlayServicesController::SignInCallback(bool success) {
    if (!success) {
        Log(" Sign-in failed!");
        return;
    }
    Log(" Signed in!");
    Prefs::SetString(kIsGoogleAuthenticate, "true");
}

void PlayServicesController::SignOut() {
    if (sdk::GameServices* games = sdk::Services::Games()) games->SignOut();
    Log("------------ Signed out of the game services");
}

// ---- screens -----------------------------------------------------------------------------------------

void PlayServicesController::ShowLeaderBoards() {
    if (IsAuthenticated()) {
        sdk::Services::Games()->ShowLeaderboardScreen();
        return;
    }
    // Only starts the sign-in; its callback does not open the screen, so the player has to ask
    // again afterwards.
    SignIn();
    Log("Cannot show leaderboard: not authenticated");
}

void PlayServicesController::ShowAchievements() {
    if (IsAuthenticated()) {
        sdk::Services::Games()->ShowAchievementsScreen();
        return;
    }
    SignIn();
    Log("Cannot show Achievements, not logged in");
}

// ---- achievements and the leaderboard ----------------------------------------------------------------

void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
    Log("--------------- CheckUnlockAchievement 1111 lvlno=", LvlNo);
    // The position found here picks the id: with levels {5, 10, 15}, level 10 gives index 1, the
    // id read from achievement_2. For a level listed twice the first position counts.
    const auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
    if (it == UnlockAchievementsInLvls.end()) return;
    const auto index = static_cast<std::size_t>(it - UnlockAchievementsInLvls.begin());
    Log("--------------- CheckUnlockAchievement 22222222 indx=", index);
    if (!IsAuthenticated()) return;  // not remembered for later
    // The level list can be any length but there are ten ids, so an eleventh entry (index 10) is
    // logged and refused.
    if (index >= AchievementIds.size()) {
        LogError("--------------- CheckUnlockAchievement: no achievement at position ", index);
        return;
    }
    sdk::Services::Games()->ReportProgress(AchievementIds[index], 100.0, answers_.Relay([](bool success) {
        Log("Achievement unlocked", success);
    }));
}

void PlayServicesController::SubmitScoreToLB(int score) {
    if (!IsAuthenticated()) return;
    sdk::Services::Games()->ReportScore(static_cast<std::int64_t>(score), GPGSIds::leaderboard_best_score(),
                                        answers_.Relay([](bool success) { Log("Score submitted to LB", success); }));
}

}  // namespace dh
