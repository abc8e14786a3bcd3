// The controller of one level in the play scene: builds theme, level, truck and goods from the
// choices of the front-end, runs the opening cameras and the level clock, scores the finish, and
// drives the pause, resume and fail pages through one button handler.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Texture.h"
#include "platform/ui/Widget.h"

namespace dh {

class GameManager : public Behaviour<GameManager> {
public:
    static inline GameManager* mee = nullptr;

    std::vector<Ref<GameObject>> playerCars;  // truck templates, by truck index
    std::vector<Ref<GameObject>> Themes;      // theme templates 0, 1, 2
    std::vector<Ref<GameObject>> Levels;      // level templates, by level number − 1
    GameObject* CarSpawnPoint = nullptr;
    GameObject* GoodsSpawnPoint = nullptr;
    std::vector<Ref<GameObject>> GoodsObj;  // goods templates, by level number − 1
    GameObject* CarsForTexChange = nullptr;
    using Textures = std::vector<std::shared_ptr<const Texture>>;
    Textures Car1Texture, Car2Texture, Car3Texture, Car4Texture, Car5Texture, Car6Texture, Car7Texture,
        Car8Texture, Car9Texture, Car10Texture;  // paint schemes of truck 0 … 9, by paint index
    bool isTesting = false;
    int ThemeNumber = 1, LevelNum = 1, CarNum = 1, GoodsNum = 1;  // test mode, 1-based
    Ref<GameObject> WatchVideoPopup;
    // The resume offer's two reasons, one shown at a time: the goods were lost, or the time ran out.
    Ref<GameObject> GoodsLostReason, TimeUpReason;
    Ref<GameObject> LevelCompletePopup;
    Ref<GameObject> LevelFailPopup;
    Ref<GameObject> PausePopup;
    Ref<Text> LevelsScoreText;
    std::vector<int> ScoreArray;
    Ref<Text> Pause_TotalScoreText, LC_TotalScoreText, LF_TotalScoreText;
    Ref<Text> LC_LevelRewardsText, LC_CoinsText;
    Ref<GameObject> FollowCamera;
    GameObject* StartCamera = nullptr;
    GameObject* SecondCamera = nullptr;
    Ref<GameObject> TutorialObj;
    bool StartTimer = false;
    Ref<Image> Resumefillimg;
    Ref<Text> ResumeSecondsText;  // the whole seconds left of the offer, in the middle of its ring
    bool Isresumepageopened = false;
    float timervalue = 5;
    int GeneratedScore = 0, RewardScore = 0, CoinsEarned = 0;
    std::vector<float> LevelTime;  // seconds per level; the current entry counts down in place
    Ref<Text> TimerText;
    bool timerEnd = false;
    int CamCount = 0;
    Ref<GameObject> Cockpit;

    GameManager();
    GameManager(const GameManager&) = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Build steps.
    void SpawnTheme();
    void SpawnLevels();
    void SpawnPlayerCar();
    void SpawnGoods();
    void ApplyTextureForPlayerCar();
    // Opening cameras.
    void EnableOtherCamera();
    void EnableRealCamera();
    void CameraButtonClicked();
    // The level clock.
    void StartLevelTime();
    void StartTime();
    void StopTime();
    // Results.
    void LoadLevelComplete();
    void AssignScore();
    void AssignLevelRewards();
    void AssignCoins();
    void GetDoubleCoins();
    // Pages.
    void ButtonClickEvents(std::string_view BtnName);
    void ShowresumePage();
    void HideResumePage();
    void Watchvideobuttonclicked();
    void WatchVideoSuccessEvent();
    void CloseTutorial();

    // The remaining time shown as "mm:ss": rounded to whole seconds, then split; 00:00 once run out.
    static std::string FormatClock(float seconds);
    // The level-complete or level-fail page has shown: the clock has stopped for good.
    bool LevelOver() const { return levelOver_; }
    // The pause page, the resume offer or the level-fail page is showing: the pages under which
    // the level's time may stand still.
    bool StoppingPageShown() const;

private:
    void StartNormal();
    void StartTesting();
    void ShowBalance(Text* text);
    void ShowBalances();
    void ShowResumeSeconds();  // the pause, fail and complete pages' balance lines
    static int LevelIndex();  // LevelToLoad − 1
    static void SetKinematic(GameObject* object, bool kinematic);
    // Runs the clock again after a pause, a video or the opening, unless the level is over.
    void RunClock() { StartTimer = !levelOver_; }
    // The complete or fail page shows: the clock stops for good and the resume offer goes.
    void EndLevel();
    bool pauseStopPending_ = false;
    bool levelOver_ = false;
    // The clock's text for the whole second it shows, made again only when that second changes.
    const std::string& ClockText(float seconds);
    Transient<long> clockShown_;
    Transient<std::string> clockText_;
    Transient<bool> clockKnown_;
};

}  // namespace dh
