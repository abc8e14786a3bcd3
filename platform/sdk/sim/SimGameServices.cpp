// The simulated game service.
#include "platform/sdk/sim/SimGameServices.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Log.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/sdk/sim/internal/LineFile.h"

namespace dh::sdk::sim {

// Keeps the player's sign-in, best score and achievements, and saves the lasting part to a file
// when it changes. SetDataFile loads that file, starting empty if there is none and setting it
// aside if it doesn't parse. An accepted sign-in ends in Finish, at once, after a simulated wait,
// or when the host calls AnswerSignIn; scores and achievements are taken only while signed in.
// EndRun clears what belongs to a run and keeps the file's contents.
void SimGameServices::SetDataFile(std::filesystem::path file) {
    path_ = std::move(file);
    file_ = {};
    std::string error;
    const auto bytes = internal::ReadFile(path_, error);
    if (!bytes) return;
    auto parsed = error.empty() ? ParseGameServicesFile(*bytes, error) : std::nullopt;
    if (!parsed) {
        internal::SetAside(path_, error);
        return;
    }
    file_ = std::move(*parsed);
}

void SimGameServices::Save() {
    // Without a path the state lives in memory only.
    if (path_.empty()) return;
    std::string error;
    if (!internal::WriteFileAtomically(path_, WriteGameServicesFile(file_), error))
        LogError("Simulated game service: ", error);
}

void SimGameServices::Initialize(const GameServicesConfig& config) {
    initialized_ = true;
    debugLog_ = config.debugLog;
}

void SimGameServices::Finish(bool success, Answer answer) {
    signingIn_ = false;
    if (success) {
        signedIn_ = true;
        if (!file_.consented) {
            file_.consented = true;
            Save();
        }
    }
    if (answer) world_.Deliver([answer = std::move(answer), success] { answer(success); });
}

void SimGameServices::Authenticate(bool silent, Answer answer) {
    // Counts the call before the checks, so refused ones are included.
    ++(silent ? silent_ : interactive_);
    if (!initialized() || signingIn_) {
        // Not started, or a sign-in is already on its way: this one fails at once.
        if (answer) world_.Deliver([answer = std::move(answer)] { answer(false); });
        return;
    }
    if (signedIn_) {
        Finish(true, std::move(answer));
        return;
    }
    signingIn_ = true;
    const bool hostEnds = world_.Ending() == AdEnding::ByHost;
    if (hostEnds && !silent) {
        waiting_ = std::move(answer);  // the host's dialog answers
        return;
    }
    // Decided now, not when the wait ends. With a host in charge, a silent sign-in succeeds only
    // if the player agreed earlier; otherwise the world's setting decides.
    const bool success = hostEnds ? file_.consented : accept_;
    const std::uint64_t run = run_;
    world_.After(world_.timing().loadSeconds, [this, run, success, answer = std::move(answer)]() mutable {
        // EndRun raises `run_`, so a sign-in left over from a finished run neither signs in nor
        // answers.
        if (run == run_) Finish(success, std::move(answer));
    });
}

bool SimGameServices::AnswerSignIn(bool accept) {
    if (!waiting_) return false;
    world_.TellHost({.kind = HostAction::Kind::AnswerSignIn, .accept = accept});
    // `waiting_` is emptied before Finish runs, so a second call finds nothing waiting and returns
    // false.
    Finish(accept, std::exchange(waiting_, nullptr));
    return true;
}

void SimGameServices::SignOut() {
    signedIn_ = false;
    screen_ = Screen::None;
    // Signing out withdraws the consent, so a later silent sign-in can't succeed on the strength
    // of it.
    if (file_.consented) {
        file_.consented = false;
        Save();
    }
}

void SimGameServices::ShowLeaderboardScreen() {
    if (signedIn_) screen_ = Screen::Leaderboard;
}

void SimGameServices::ShowAchievementsScreen() {
    if (signedIn_) screen_ = Screen::Achievements;
}

bool SimGameServices::CloseScreen() {
    if (screen_ == Screen::None) return false;
    world_.TellHost({.kind = HostAction::Kind::CloseScreen});
    screen_ = Screen::None;
    return true;
}

void SimGameServices::ReportProgress(const std::string& achievementId, double percent, Answer answer) {
    const bool ok = signedIn_ && !achievementId.empty();
    // Progress below 100 is answered with success but not stored, and an achievement already
    // unlocked doesn't cause another write.
    if (ok && percent >= 100.0 && file_.achievements.insert(achievementId).second) Save();
    if (answer) world_.Deliver([answer = std::move(answer), ok] { answer(ok); });
}

void SimGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Answer answer) {
    const bool ok = signedIn_ && !leaderboardId.empty();
    if (ok) {
        lastScore_ = score;
        // After 500, a score of 300 becomes `lastScore_` but leaves the best at 500 and the file
        // unwritten.
        if (!file_.bestScore || score > *file_.bestScore) {
            file_.bestScore = score;
            Save();
        }
    }
    if (answer) world_.Deliver([answer = std::move(answer), ok] { answer(ok); });
}

void SimGameServices::EndRun() {
    ++run_;
    initialized_ = active_ = debugLog_ = false;
    signedIn_ = signingIn_ = false;
    waiting_ = nullptr;
    screen_ = Screen::None;
    interactive_ = silent_ = 0;
    lastScore_.reset();
    defaultLeaderboard_.clear();
}

}  // namespace dh::sdk::sim
