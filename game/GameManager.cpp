// The level controller. The order of the steps in each operation is the game's contract: later
// steps rely on what earlier ones placed (the truck finds "StartPos" only after the level exists).
#include "game/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ads/AdReports.h"
#include "game/TruckController.h"
#include "game/TruckFollowCamera.h"
#include "game/TutorialScript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/store/PrefsStore.h"
#include "state/Coins.h"
#include "state/Counter.h"
#include "state/GameEnums.h"
#include "state/Selection.h"

namespace dh {

// Ties each operation's name to its method. Invoke and CancelInvoke in this class go by these
// names ("EnableOtherCamera", "EnableRealCamera", "StopTime", "SpawnGoods"), so a renamed entry
// needs the same change at each of those calls.
GameManager::GameManager() {
    Operation("SpawnTheme", &GameManager::SpawnTheme);
    Operation("SpawnLevels", &GameManager::SpawnLevels);
    Operation("SpawnPlayerCar", &GameManager::SpawnPlayerCar);
    Operation("SpawnGoods", &GameManager::SpawnGoods);
    Operation("ApplyTextureForPlayerCar", &GameManager::ApplyTextureForPlayerCar);
    Operation("EnableOtherCamera", &GameManager::EnableOtherCamera);
    Operation("EnableRealCamera", &GameManager::EnableRealCamera);
    Operation("CameraButtonClicked", &GameManager::CameraButtonClicked);
    Operation("StartTime", &GameManager::StartTime);
    Operation("StopTime", &GameManager::StopTime);
    Operation("LoadLevelComplete", &GameManager::LoadLevelComplete);
    Operation("GetDoubleCoins", &GameManager::GetDoubleCoins);
    Operation("ButtonClickEvents", &GameManager::ButtonClickEvents);
    Operation("Watchvideobuttonclicked", &GameManager::Watchvideobuttonclicked);
    Operation("WatchVideoSuccessEvent", &GameManager::WatchVideoSuccessEvent);
    Operation("CloseTutorial", &GameManager::CloseTutorial);
}

void GameManager::Awake() { ClaimSingleton(mee, *this); }

// LevelToLoad counts from 1, so level 1 gives 0 and a value of 0 gives −1. The result is not
// range-checked here; callers test it against their own list before indexing.
int GameManager::LevelIndex() { return Selection::LevelToLoad - 1; }

// A null object, or one without a Rigidbody, is left alone, so callers can pass the result of a
// lookup straight in.
void GameManager::SetKinematic(GameObject* object, bool kinematic) {
    if (!object) return;
    if (auto* body = object->GetComponent<Rigidbody>()) body->SetKinematic(kinematic);
}

void GameManager::ShowBalance(Text* text) {
    if (text) text->text = std::to_string(Coins::Balance());
}

void GameManager::ShowBalances() {
    ShowBalance(Pause_TotalScoreText);
    ShowBalance(LF_TotalScoreText);
    ShowBalance(LC_TotalScoreText);
}

// ---- level start ----------------------------------------------------------------------------------

void GameManager::Start() {
    // The level is built first; the clock text, balances and tutorial below are then set for
    // either way of starting.
    if (isTesting) {
        StartTesting();
    } else {
        StartNormal();
    }
    // The clock reads the level's whole time while the opening cameras run, not a 00:00 that looks
    // like a time-out.
    if (const int i = LevelIndex(); TimerText && i >= 0 && i < static_cast<int>(LevelTime.size()))
        TimerText->text = FormatClock(LevelTime[static_cast<std::size_t>(i)]);
    // Every balance line of the level's pages shows the balance as it is now, the fail page's too
    // however it was reached, and follows it while the pages are open.
    ShowBalances();
    // The handler captures this, so the connection must not outlive the manager; it is handed to
    // Own for that reason. The new balance it receives is ignored because ShowBalances reads it
    // again.
    Own(Coins::Changed().Connect([this](int) { ShowBalances(); }));
    adreports::InGame();
    // Only a stored value of 1 hides the tutorial; any other value shows it and moves its script
    // on.
    if (Prefs::GetInt(GameEnums::Tutorial) == 1) {
        if (TutorialObj) TutorialObj->SetActive(false);
    } else if (TutorialObj) {
        TutorialObj->SetActive(true);
        if (TutorialScript::mee) TutorialScript::mee->ChangeTutorial();
    }
}

// Builds the level from the front-end's choices. Each tag lookup follows the step that places the
// tagged object: StartPos is looked up after SpawnLevels, and SpawnPlayerCar gives up without it.
void GameManager::StartNormal() {
    // StopTime may have left the scale at 0, and leaving through HomeBtn does not put it back.
    Time::SetTimeScale(1);
    SpawnTheme();
    SpawnLevels();
    CarSpawnPoint = GameObject::FindWithTag("StartPos");
    // First link of the opening: the second camera after 1 second, then the follow camera and the
    // clock 2 seconds later, 3 seconds in all.
    Invoke("EnableOtherCamera", 1);
    SpawnPlayerCar();
    GoodsSpawnPoint = GameObject::FindWithTag("GoodsSpawnPoint");
    StartCamera = GameObject::FindWithTag("StartCamera");
    SpawnGoods();
}

// Builds from the inspector-style numbers ThemeNumber, LevelNum, CarNum and GoodsNum instead of
// Selection. The clock still takes its time from the entry for Selection::LevelToLoad, not
// LevelNum.
void GameManager::StartTesting() {
    Time::SetTimeScale(1);
    // Gives null for a number outside the list as well as for an empty entry, so the step that
    // asked is simply skipped. With three themes, 3 gives entry 2, while 0 and 4 give null.
    auto at = [](const std::vector<Ref<GameObject>>& list, int oneBased) -> GameObject* {
        int i = oneBased - 1;
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
    };
    if (GameObject* theme = at(Themes, ThemeNumber)) Instantiate(*theme, Vec3{}, Quat{});
    if (GameObject* level = at(Levels, LevelNum)) Instantiate(*level, Vec3{}, Quat{});
    CarSpawnPoint = GameObject::FindWithTag("StartPos");
    StartCamera = GameObject::FindWithTag("StartCamera");
    if (GameObject* car = at(playerCars, CarNum); car && CarSpawnPoint) {
        GameObject* truck = Instantiate(*car, CarSpawnPoint->transform().position(), CarSpawnPoint->transform().rotation());
        truck->name = "PlayerCar";
    }
    GoodsSpawnPoint = GameObject::FindWithTag("GoodsSpawnPoint");
    if (GameObject* goods = at(GoodsObj, GoodsNum); goods && GoodsSpawnPoint) {
        GameObject* g = Instantiate(*goods, GoodsSpawnPoint->transform().position(), GoodsSpawnPoint->transform().rotation());
        g->name = "Goods";
    }
    // There is no second-camera stage here, so SecondCamera is not looked up and EnableRealCamera
    // passes over it. The clock does not wait for the camera: it is started on the next line.
    Invoke("EnableRealCamera", 3.5f);
    StartTimer = true;
}

// Several levels share a theme: level 5 uses Themes[0], level 6 Themes[1], level 7 Themes[2]. A
// level outside 1 to 10 keeps −1 and gets no theme.
void GameManager::SpawnTheme() {
    int theme = -1;
    switch (Selection::LevelToLoad) {
        case 1: case 4: case 5: case 9: theme = 0; break;
        case 2: case 6: case 10: theme = 1; break;
        case 3: case 7: case 8: theme = 2; break;
        default: break;
    }
    if (theme >= 0 && theme < static_cast<int>(Themes.size()) && Themes[static_cast<std::size_t>(theme)])
        Instantiate(*Themes[static_cast<std::size_t>(theme)], Vec3{}, Quat{});
}

void GameManager::SpawnLevels() {
    int i = LevelIndex();
    if (i >= 0 && i < static_cast<int>(Levels.size()) && Levels[static_cast<std::size_t>(i)])
        Instantiate(*Levels[static_cast<std::size_t>(i)], Vec3{}, Quat{});
}

// Does nothing when the truck index is out of range, its template is empty, or CarSpawnPoint has
// not been found yet.
void GameManager::SpawnPlayerCar() {
    int i = Selection::carIndex;
    if (i < 0 || i >= static_cast<int>(playerCars.size()) || !playerCars[static_cast<std::size_t>(i)] || !CarSpawnPoint)
        return;
    GameObject* truck = Instantiate(*playerCars[static_cast<std::size_t>(i)], CarSpawnPoint->transform().position(),
                                    CarSpawnPoint->transform().rotation());
    // StartLevelTime and WatchVideoSuccessEvent find the truck by this exact name to freeze and
    // release it.
    truck->name = "PlayerCar";
    // Must follow Instantiate, because the painted body is found by its tag in the scene.
    ApplyTextureForPlayerCar();
    SetKinematic(truck, false);  // physics drives it from here on
}

// Runs at level start and again, by name, 0.7 seconds after a respawn. It looks the spawn point up
// itself, so it does not depend on the GoodsSpawnPoint field being set.
void GameManager::SpawnGoods() {
    GameObject* spawn = GameObject::FindWithTag("GoodsSpawnPoint");
    int i = LevelIndex();
    if (!spawn || i < 0 || i >= static_cast<int>(GoodsObj.size()) || !GoodsObj[static_cast<std::size_t>(i)]) return;
    GameObject* goods = Instantiate(*GoodsObj[static_cast<std::size_t>(i)], spawn->transform().position(),
                                    spawn->transform().rotation());
    goods->name = "Goods";
}

// Paints the body tagged "CarTexture" with the chosen scheme: the truck index picks one of ten
// sets, and the saved paint index picks the texture in it. A paint index outside the set leaves
// the template's own paint.
void GameManager::ApplyTextureForPlayerCar() {
    CarsForTexChange = GameObject::FindWithTag("CarTexture");
    int truck = Selection::carIndex;
    LogError("Playarea CarIndex::::", truck);
    LogError("Playarea texture index::::", Selection::Tex1_Index.get());
    const Textures* sets[] = {&Car1Texture, &Car2Texture, &Car3Texture, &Car4Texture, &Car5Texture,
                              &Car6Texture, &Car7Texture, &Car8Texture, &Car9Texture, &Car10Texture};
    ProcessStatic<int>* paint = Selection::TexIndexOf(truck);
    // Has to stay ahead of sets[truck], which has no range check of its own: TexIndexOf must
    // return null for a truck outside 0 to 9.
    if (!paint || !CarsForTexChange) return;
    const Textures& set = *sets[truck];
    int p = *paint;
    if (p < 0 || p >= static_cast<int>(set.size())) return;
    // The body's own material instance: another truck sharing the material keeps its paint.
    if (auto* renderer = CarsForTexChange->GetComponent<MeshRenderer>())
        renderer->material().mainTexture = set[static_cast<std::size_t>(p)];
}

// ---- opening cameras ------------------------------------------------------------------------------

void GameManager::EnableOtherCamera() {
    SecondCamera = GameObject::FindWithTag("SecondCamera");
    if (StartCamera) StartCamera->SetActive(false);
    if (SecondCamera) SecondCamera->SetActive(true);
    Invoke("EnableRealCamera", 2);
}

// Ends the opening. In a normal start the clock begins only here, so the opening cameras cost the
// player no time.
void GameManager::EnableRealCamera() {
    if (FollowCamera) FollowCamera->SetActive(true);
    if (SecondCamera) SecondCamera->SetActive(false);
    Log("Camera ON");
    RunClock();
}

// Switches between two views, with CamCount as the state. The first press takes it from 0 to 1 and
// shows the driver's view with the cockpit; the second takes it to 2, restores the outside view
// and resets it to 0, so the third press acts like the first.
void GameManager::CameraButtonClicked() {
    int before = CamCount;
    CamCount = CamCount + 1;
    TruckFollowCamera* cam = TruckFollowCamera::mee;
    if (before == 0) {
        if (cam) {
            // Follow is called after each change of Target, here and in the branch below.
            cam->Target = GameObject::FindWithTag("DriverCam");
            cam->Follow();
        }
        if (Cockpit) Cockpit->SetActive(true);
    }
    if (CamCount == 2) {
        if (cam) {
            cam->Target = GameObject::FindWithTag("Player");
            cam->Follow();
        }
        if (Cockpit) Cockpit->SetActive(false);
        CamCount = 0;
    }
}

// ---- the level clock ------------------------------------------------------------------------------

void GameManager::Update() {
    // EndLevel also clears StartTimer, but StartTimer is public; the second test keeps a finished
    // level's clock still even if something sets it again.
    if (StartTimer && !levelOver_) StartLevelTime();
}

std::string GameManager::FormatClock(float seconds) {
    // Whole seconds first (halves up), then minutes and seconds: 59.6 s reads 01:00, never 00:60.
    // A clock that has run out (or reads no number at all) shows 00:00.
    if (!(seconds > 0)) return "00:00";
    // The cap keeps the rounded value within a 32-bit long, whose limit is about 2.1 billion. For
    // example 90.5 rounds to 91 and shows 01:31, while 0.4 rounds to 0 and shows 00:00 although
    // time is left.
    const long whole = std::lround(std::min(static_cast<double>(seconds), 1e9));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

// Saves building a string every frame. The reference returned is to the cached text, which a later
// call may overwrite, so copy it if it must last.
const std::string& GameManager::ClockText(float seconds) {
    // FormatClock's own reading of the seconds: what it shows depends on this alone.
    const long shown = seconds > 0 ? std::lround(std::min(static_cast<double>(seconds), 1e9)) : -1;
    // clockKnown_ makes the first call always build the text, whatever clockShown_ holds. The
    // rounding above must match FormatClock's, or a stale second would stay on screen.
    if (!*clockKnown_ || *clockShown_ != shown) {
        *clockText_ = FormatClock(seconds);
        *clockShown_ = shown;
        *clockKnown_ = true;
    }
    return *clockText_;
}

// One frame of the clock, called from Update while it runs. On a time-out it opens the resume
// offer and freezes the truck; the level itself is not over until the offer lapses or is closed.
void GameManager::StartLevelTime() {
    // Set on every running frame, so a time scale of 0 lasts only if StartTimer is cleared with
    // it, as StopTime does.
    Time::SetTimeScale(1);
    StartTimer = true;
    int i = LevelIndex();
    if (i < 0 || i >= static_cast<int>(LevelTime.size())) return;
    // A reference, so the countdown is kept in LevelTime itself, where AssignLevelRewards later
    // reads what is left.
    float& remaining = LevelTime[static_cast<std::size_t>(i)];
    remaining -= Time::deltaTime();
    if (TimerText) TimerText->text = ClockText(remaining);
    // Once the finish is reached the time left only counts for the bonus: it can no longer run out.
    const bool finished = TruckController::mee && TruckController::mee->IsLevelCompleted;
    // The time can go on falling below 0 while the offer is open; timerEnd keeps those frames from
    // opening it again and restarting its five seconds.
    if (remaining <= 0 && !timerEnd && !finished) {
        // Set before ShowresumePage, which reads it to choose between the time-up and goods-lost
        // reasons.
        timerEnd = true;
        adreports::PreLevelFail(Prefs::GetInt(GameEnums::LevelsUnlocked, 1));
        ShowresumePage();
        if (GameObject* truck = GameObject::Find("PlayerCar")) SetKinematic(truck, true);
    }
}

void GameManager::StartTime() {
    Time::SetTimeScale(1);
    RunClock();
}

// Usually reached by name, 1 second after the pause press. The pending flag is cleared because
// that delayed call has now run and there is nothing left to cancel.
void GameManager::StopTime() {
    pauseStopPending_ = false;
    Time::SetTimeScale(0);
    // Without this the next Update would call StartLevelTime, which sets the time scale back to 1.
    StartTimer = false;
}

// ---- results --------------------------------------------------------------------------------------

void GameManager::LoadLevelComplete() {
    // A level already over (failed, or scored) is not completed again: the truck may still roll
    // into the finish behind the fail page, and that pays nothing.
    if (levelOver_) return;
    if (LevelCompletePopup) LevelCompletePopup->SetActive(true);
    EndLevel();
    // Reported before AssignScore and the unlock below, so the balance and level count sent are
    // those from before this level's reward.
    adreports::LevelComplete(Prefs::GetInt(GameEnums::LevelsUnlocked, 1), Coins::Balance());
    if (TruckController::mee && TruckController::mee->IsLevelCompleted) AssignScore();
    int unlocked = Prefs::GetInt(GameEnums::LevelsUnlocked);
    // Only finishing the newest unlocked level opens another. With 3 unlocked, finishing level 3
    // makes it 4, while replaying level 2 leaves it at 3.
    if (Selection::LevelToLoad >= unlocked) AddToSavedInt(GameEnums::LevelsUnlocked, 1);
    Log("Levels Unlocked in level complete is::", Prefs::GetInt(GameEnums::LevelsUnlocked));
}

// Picks the score, then the time reward, then pays their sum. The order matters, because
// AssignCoins adds the two values set before it.
void GameManager::AssignScore() {
    if (!ScoreArray.empty()) {
        // Every entry is equally usable as an index only if Range leaves out its upper bound. An
        // empty ScoreArray skips the draw and keeps the GeneratedScore already there.
        GeneratedScore = ScoreArray[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ScoreArray.size())))];
    }
    Log("generated score::", GeneratedScore);
    if (LevelsScoreText) LevelsScoreText->text = std::to_string(GeneratedScore);
    AssignLevelRewards();
    AssignCoins();
    // Cleared once paid. The time-out check also reads this flag, but EndLevel has already stopped
    // the clock, so clearing it cannot bring up the resume offer.
    if (TruckController::mee) TruckController::mee->IsLevelCompleted = false;
}

// 45 seconds left pays 1500 and 12 pays 1000. At exactly 30 both tests pass and the second one
// wins, giving 1000. A level continued after a time-out restarts from 30, so it pays 1000 as well.
// A level with no time entry counts as 0 seconds.
void GameManager::AssignLevelRewards() {
    int i = LevelIndex();
    float remaining = (i >= 0 && i < static_cast<int>(LevelTime.size())) ? LevelTime[static_cast<std::size_t>(i)] : 0;
    if (remaining >= 30.0f) {
        RewardScore = 1500;
        if (LC_LevelRewardsText) LC_LevelRewardsText->text = std::to_string(RewardScore);
    }
    if (remaining <= 30.0f) {
        RewardScore = 1000;
        if (LC_LevelRewardsText) LC_LevelRewardsText->text = std::to_string(RewardScore);
    }
}

// A score of 250 with a reward of 1500 credits 1750. CoinsEarned is kept because GetDoubleCoins
// works from it later.
void GameManager::AssignCoins() {
    CoinsEarned = GeneratedScore + RewardScore;
    Log("Coins earned::", GeneratedScore, " ", RewardScore, "==", CoinsEarned);
    if (LC_CoinsText) LC_CoinsText->text = std::to_string(CoinsEarned);
    Coins::Credit(CoinsEarned);
    ShowBalance(LC_TotalScoreText);
}

void GameManager::GetDoubleCoins() {
    // The product is formed in 64 bits, so doubling a large CoinsEarned cannot overflow an int.
    Coins::Credit(2 * std::int64_t{CoinsEarned});
    ShowBalance(LC_TotalScoreText);
}

// ---- pause, fail and resume -----------------------------------------------------------------------

void GameManager::EndLevel() {
    levelOver_ = true;
    StartTimer = false;
    // Also stops the offer's countdown in FixedUpdate, which would otherwise open the fail page
    // over the complete page.
    HideResumePage();
}

// A page counts only if its parents are active too. The complete page is not among the three.
bool GameManager::StoppingPageShown() const {
    for (const Ref<GameObject>* page : {&PausePopup, &WatchVideoPopup, &LevelFailPopup})
        if (*page && (*page)->activeInHierarchy()) return true;
    return false;
}

void GameManager::ShowresumePage() {
    if (levelOver_) return;  // no offer over the complete or fail page
    // The reason matches what a video then does: 30 more seconds after a time-out, else a respawn.
    if (GoodsLostReason) GoodsLostReason->SetActive(!timerEnd);
    if (TimeUpReason) TimeUpReason->SetActive(timerEnd);
    if (WatchVideoPopup) WatchVideoPopup->SetActive(true);
    Isresumepageopened = true;
    // The offer lasts five seconds. FixedUpdate divides by the same 5 to fill the ring, so the two
    // numbers must change together.
    timervalue = 5;
    if (Resumefillimg) Resumefillimg->SetFillAmount(1);
    ShowResumeSeconds();
}

// Rounds up, so 4.2 reads 5 and 0 appears only once the offer has run out. The floor at 0 is for
// the last fixed step, which can take timervalue below it.
void GameManager::ShowResumeSeconds() {
    if (ResumeSecondsText)
        ResumeSecondsText->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, timervalue))));
}

void GameManager::HideResumePage() {
    if (WatchVideoPopup) WatchVideoPopup->SetActive(false);
    Isresumepageopened = false;
}

// Counts the resume offer down in fixed steps: at 4 seconds left the ring is 0.8 full. When it
// reaches 0 the offer closes, the fail page opens and the level is over.
void GameManager::FixedUpdate() {
    if (!Isresumepageopened) return;
    timervalue -= Time::fixedDeltaTime();
    if (Resumefillimg) Resumefillimg->SetFillAmount(timervalue / 5);
    ShowResumeSeconds();
    if (timervalue <= 0) {
        timervalue = 5;
        HideResumePage();
        if (LevelFailPopup) LevelFailPopup->SetActive(true);
        EndLevel();
    }
}

void GameManager::Watchvideobuttonclicked() {
    // The callback goes through mee rather than capturing this, because the video may end when
    // this manager no longer exists. A video not watched through changes nothing, and the offer's
    // countdown carries on.
    adreports::ShowRewardVideo([](bool watched) {
        if (watched && GameManager::mee) GameManager::mee->WatchVideoSuccessEvent();
    });
}

// Continues the level in one of two ways, chosen by timerEnd: after a time-out the truck stays
// where it is and gets 30 seconds; otherwise it is put back at the last checkpoint, or at the
// start if none was hit, and new goods follow.
void GameManager::WatchVideoSuccessEvent() {
    if (levelOver_) return;  // a video that ends after the level did continues nothing
    Time::SetTimeScale(1);
    RunClock();
    Log("watch video success:");
    if (timerEnd) {
        Log("timer starts again from 30 seconds.", timerEnd, Time::timeScale());
        GameObject* truck = GameObject::Find("PlayerCar");
        if (truck) SetKinematic(truck, true);
        int i = LevelIndex();
        // Goes together with clearing timerEnd below: with the flag cleared and the time still at
        // or below 0, the next clock frame would open the offer again.
        if (i >= 0 && i < static_cast<int>(LevelTime.size())) LevelTime[static_cast<std::size_t>(i)] = 30;
        // Releases the truck that StartLevelTime froze at the time-out.
        if (truck) SetKinematic(truck, false);
        Time::SetTimeScale(1);
        timerEnd = false;
    } else {
        GameObject* pose = nullptr;
        if (TruckController::mee && TruckController::mee->isCheckpointHit) {
            Log("Hitted chekcpoint");
            pose = TruckController::mee->RespawnPoint;
        } else {
            Log("Not Hitted chekcpoint");
            pose = CarSpawnPoint;
        }
        GameObject* player = GameObject::FindWithTag("Player");
        if (player) {
            // Held kinematic while it is moved, and released after the new pose is set. With no
            // pose to go to, the truck stays where it stands.
            SetKinematic(player, true);
            if (pose) {
                Vec3 where = pose->transform().position();
                Quat facing = pose->transform().rotation();
                // The most specific mover present is used: the vehicle controller, else the rigid
                // body, else the bare transform.
                if (auto* truck = player->GetComponent<VehicleController>()) {
                    truck->Place(where, facing);
                } else if (auto* body = player->GetComponent<Rigidbody>()) {
                    body->SetPose(where, facing);
                } else {
                    player->transform().SetPosition(where);
                    player->transform().SetRotation(facing);
                }
            }
        }
        // Delayed so that the truck is already at its new pose when the goods appear.
        Invoke("SpawnGoods", 0.7f);
        if (player) SetKinematic(player, false);
    }
    // Needed in both cases: an offer left open would keep counting in FixedUpdate and fail the
    // level just continued.
    HideResumePage();
}

void GameManager::CloseTutorial() {
    if (TutorialObj) TutorialObj->SetActive(false);
}

// One handler for the pages' buttons, chosen by exact, case-sensitive name. The pause branches
// share pauseStopPending_ with StopTime, so that leaving the pause page within its first second
// cancels the stop.
void GameManager::ButtonClickEvents(std::string_view BtnName) {
    const int unlocked = Prefs::GetInt(GameEnums::LevelsUnlocked, 1);
    if (BtnName == "PauseBtn") {
        if (PausePopup) PausePopup->SetActive(true);
        // The game keeps running for 1 second behind the pause page before StopTime halts it.
        Invoke("StopTime", 1);
        pauseStopPending_ = true;
    } else if (BtnName == "CloseBtn") {
        if (WatchVideoPopup) WatchVideoPopup->SetActive(false);
        // Turning the offer down fails the level at once, without waiting for its countdown.
        if (LevelFailPopup) LevelFailPopup->SetActive(true);
        Time::SetTimeScale(1);
        EndLevel();  // the time scale runs for the page, the clock does not
        ShowBalance(LF_TotalScoreText);
        adreports::LevelFail(unlocked);
    } else if (BtnName == "NextBtn") {
        Scenes::Load("LoadingScene");
        GameEnums::_SceneToLoad = std::string("LevelsSelection");
    } else if (BtnName == "ShareBtn") {
        Log("Share btn clicked");
    } else if (BtnName == "FreeGiftBtnClicked") {
        Log("Free gift btn clicked");
    } else if (BtnName == "RetryBtn") {
        Scenes::Load("LevelsSelection");
    } else if (BtnName == "HomeBtn") {
        Scenes::Load("LoadingScene");
        GameEnums::_SceneToLoad = std::string("MenuScene");
    } else if (BtnName == "FreeGiftBtn") {
        Log("Free gifts btn clicked");
    } else if (BtnName == "ResumeBtn") {
        // A stop still pending from the pause press would stop the game with no page open.
        if (pauseStopPending_) CancelInvoke("StopTime");
        pauseStopPending_ = false;
        if (PausePopup) PausePopup->SetActive(false);
        Time::SetTimeScale(1);
        // StopTime cleared StartTimer, so restoring the time scale alone would leave the clock
        // standing.
        RunClock();
    } else if (BtnName == "Pause_RetryBtn") {
        // Retrying from the pause page gives the level up and shows the fail page. A stop left
        // pending would set the time scale to 0 under that page.
        if (pauseStopPending_) CancelInvoke("StopTime");
        pauseStopPending_ = false;
        Time::SetTimeScale(1);
        if (PausePopup) PausePopup->SetActive(false);
        if (LevelFailPopup) LevelFailPopup->SetActive(true);
        EndLevel();  // a stop that was still pending no longer leaves the clock running
        adreports::LevelFail(unlocked);
    } else if (BtnName == "MoreGamesBtn") {
        Log("More games btn clicked");
        adreports::ShowMoreGames();
    } else if (BtnName == "Pause_FreeGiftsBtn") {
        Log("Free gifts btn clicked");
    }
    // "WatchVideoBtn" and "GetDoubleCoinsBtn" have their own bindings; other names do nothing.
}

}  // namespace dh
