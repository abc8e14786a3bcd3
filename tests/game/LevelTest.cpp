// The level session: building, the opening cameras and the clock, checkpoints and the finish,
// scoring, pause, fail and resume, the tutorial.
#include <functional>
#include <utility>

#include "tests/game/LevelFixture.h"

#include <limits>

namespace dh::test {
namespace {

// Plays whole levels through the controller: tests press buttons by name, set the time left and
// place the truck straight onto a trigger, then check pages, clock, saved balance and log. The
// waits follow the game's own delays: 3.2 s gets past the 3 s opening, so that the clock runs, and
// 1.2 s after the finish gets past the second before scoring. Loops that replay a level drop the
// runtime after each case, and those that count messages clear the log as well. The truck is
// looked up by name on each use, so no pointer from a dropped runtime is kept.
GameObject* Truck() { return GameObject::Find("PlayerCar"); }
// Whether the truck's body is kinematic; a missing truck or body fails the test and reads as false.
bool Kinematic() {
    GameObject* truck = Truck();
    Rigidbody* body = truck ? truck->GetComponent<Rigidbody>() : nullptr;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns bool. The check below then avoids the null pointer.
    EXPECT_NE(body, nullptr) << "no truck body";
    return body && body->isKinematic();
}

// Two levels for each of the three themes. The names end in "(Clone)" because what is found are
// instances, not the templates themselves.
TEST_F(LevelTest, EachLevelTakesItsThemeLevelAndGoods) {
    const struct {
        int level;
        const char* theme;
    } cases[] = {{1, "Theme0(Clone)"}, {5, "Theme0(Clone)"}, {2, "Theme1(Clone)"},
                 {10, "Theme1(Clone)"}, {7, "Theme2(Clone)"}, {3, "Theme2(Clone)"}};
    for (auto& c : cases) {
        Play(c.level);
        Frames(1);
        EXPECT_NE(GameObject::Find(c.theme), nullptr) << "level " << c.level;
        EXPECT_NE(GameObject::Find(("Level" + std::to_string(c.level) + "(Clone)").c_str()), nullptr);
        EXPECT_NE(GameObject::Find("PlayerCar"), nullptr);
        EXPECT_NE(GameObject::Find("Goods"), nullptr);
        // One frame is enough: the truck is already free while the first opening camera is still
        // on.
        EXPECT_FALSE(Kinematic()) << "the truck is released to the physics";
        // Drops this case's objects, so that the next case cannot find them by name.
        rt_.reset();
    }
}

TEST_F(LevelTest, PaintComesFromTheTrucksOwnScheme) {
    // Truck index 3 and paint index 2, both counted from 0.
    Play(1, 3, 2);
    Frames(1);
    auto* body = GameObject::FindWithTag("CarTexture")->GetComponent<MeshRenderer>();
    // Compares shared pointers: it must be the very same texture object, not one with equal
    // pixels.
    EXPECT_EQ(body->DrawMaterial(0).mainTexture, Templates().paints[2]);
    EXPECT_EQ(Count("Playarea CarIndex::::3"), 1);
}

TEST_F(LevelTest, TheClockStartsAfterTheOpeningCameras) {
    Play(1);
    Seconds(0.5);
    // A camera whose turn is over is no longer found by its tag, so the lookup tells which one is
    // on.
    EXPECT_TRUE(GameObject::FindWithTag("StartCamera"));
    EXPECT_FALSE(gm().StartTimer);
    EXPECT_EQ(gm().TimerText->text, "01:40");  // the level's time, before it starts to run
    Seconds(1.0);  // 1.5 s: the second camera
    EXPECT_FALSE(GameObject::FindWithTag("StartCamera"));
    EXPECT_TRUE(GameObject::FindWithTag("SecondCamera"));
    // Still exactly 100: the opening takes nothing from the level's time.
    EXPECT_FLOAT_EQ(gm().LevelTime[0], 100.0f);
    Seconds(1.6);  // past 3 s: the follow camera and the clock
    EXPECT_EQ(Count("Camera ON"), 1);
    EXPECT_TRUE(gm().FollowCamera->activeInHierarchy());
    EXPECT_FALSE(GameObject::FindWithTag("SecondCamera"));
    EXPECT_TRUE(gm().StartTimer);
    EXPECT_LT(gm().LevelTime[0], 100.0f);
    // The waits add up to 3.1 s, so the clock has run for about 0.1 s. The 99.9 s left round back
    // to 100, which still reads 01:40.
    EXPECT_EQ(gm().TimerText->text, "01:40");
}

// The formatter is static and needs no scene, so this test does without the fixture. It rounds
// first and splits after: 59.6 becomes 60 and reads 01:00. Halves go up, as 0.5 reads 00:01 where
// rounding to even would give 00:00. Minutes have no upper limit and no hours are split off, so
// 6000.4 s reads 100:00.
TEST(LevelClock, TextIsTheWholeSecondsLeftAsMinutesAndSeconds) {
    const struct {
        float t;
        const char* text;
    } cases[] = {
        {125.4f, "02:05"}, {9.2f, "00:09"}, {60.0f, "01:00"},
        // Rounded before the split: the minute mark never reads 00:60 or 01:60.
        {59.6f, "01:00"}, {59.4f, "00:59"}, {119.5f, "02:00"}, {0.5f, "00:01"}, {0.4f, "00:00"},
        // Run out: never a negative time.
        {0.0f, "00:00"}, {-0.2f, "00:00"}, {-76.3f, "00:00"},
        {600.0f, "10:00"}, {6000.4f, "100:00"},
    };
    for (auto& c : cases) EXPECT_EQ(GameManager::FormatClock(c.t), c.text) << c.t;
}

TEST_F(LevelTest, TimeOutIsHandledOnceAndAVideoGivesThirtySeconds) {
    Play(2);
    Seconds(3.2);
    // Level 2 uses entry 1. With half a second left, the one-second wait goes through zero and on
    // to about -0.5.
    gm().LevelTime[1] = 0.5f;
    Seconds(1);
    EXPECT_TRUE(gm().timerEnd);
    EXPECT_TRUE(gm().WatchVideoPopup->activeInHierarchy());
    EXPECT_TRUE(Kinematic()) << "the truck stops where it is";
    EXPECT_LT(gm().LevelTime[1], 0.0f) << "the clock keeps counting below zero";
    gm().timervalue = 5;  // the offer was just re-opened? no: it must not be, the latch holds
    // One second takes the offer from 5 to about 4. If the time-out were handled again on each
    // frame below zero, the value would still stand near 5.
    Seconds(1);
    EXPECT_GT(gm().timervalue, 3.9f);
    EXPECT_LT(gm().timervalue, 4.1f) << "the offer counts down without restarting";
    gm().WatchVideoSuccessEvent();
    EXPECT_FALSE(gm().timerEnd);
    // The time is set to 30, not raised by 30: by now it is about -1.5, and adding would give
    // 28.5.
    EXPECT_FLOAT_EQ(gm().LevelTime[1], 30.0f);
    EXPECT_FALSE(Kinematic());
    EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
    // The text is refreshed by a frame, not by the video event. After one frame 29.98 s are left,
    // which round to 30.
    Frames(1);
    EXPECT_EQ(gm().TimerText->text, "00:30");
}

TEST_F(LevelTest, TheOfferRunsOutIntoTheFailPage) {
    Play(1);
    Seconds(3.2);
    gm().ShowresumePage();
    Seconds(2.5);
    // The offer lasts 5 s, so 2.5 s is the half. The tolerance of 0.02 is worth 0.1 s, or six
    // frames.
    EXPECT_NEAR(gm().Resumefillimg->fillAmount(), 0.5f, 0.02f);
    // 5.1 s in all, just past the end of the offer.
    Seconds(2.6);
    EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
    EXPECT_TRUE(gm().LevelFailPopup->activeInHierarchy());
}

// However the level ends, its clock stops there for good: nothing that would run it again (a resume,
// the opening's last camera, a video) does, its time running out opens nothing over the page, and
// goods falling off no longer count.
TEST_F(LevelTest, TheClockStopsForGoodOnceTheCompleteOrFailPageShows) {
    // Each case ends the level in its own way and leaves the checks to the loop. The functions
    // capture this because they need the fixture's members.
    const struct {
        const char* how;
        bool delivered;
        std::function<void()> end;
    } cases[] = {
        {"give up during the opening", false,
         [this] {
             // Retry comes 0.8 s into the level, before the camera change at 1.5 s and before the
             // pause takes hold. The opening's later steps are thus still due when the level is
             // over.
             Seconds(0.5);
             gm().ButtonClickEvents("PauseBtn");
             Seconds(0.3);
             gm().ButtonClickEvents("Pause_RetryBtn");
         }},
        {"give up before the pause takes effect", false,
         [this] {
             // The opening is done here, but half a second after the pause button its one-second
             // stop is still pending.
             Seconds(3.2);
             gm().ButtonClickEvents("PauseBtn");
             Seconds(0.5);
             gm().ButtonClickEvents("Pause_RetryBtn");
         }},
        {"decline the offer", false,
         [this] {
             Seconds(3.2);
             gm().ShowresumePage();
             gm().ButtonClickEvents("CloseBtn");
         }},
        {"let the offer run out", false,
         [this] {
             Seconds(3.2);
             gm().ShowresumePage();
             // Longer than the offer's 5 s, so it runs out without a button press.
             Seconds(5.2);
         }},
        {"deliver", true,
         [this] {
             Seconds(3.2);
             TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
             Seconds(1.2);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        Play(1);
        c.end();
        GameObject* page = c.delivered ? gm().LevelCompletePopup : gm().LevelFailPopup;
        ASSERT_TRUE(page->activeInHierarchy());
        EXPECT_TRUE(gm().LevelOver());
        // Kept to compare exactly later: a stopped clock must not change the time at all, so no
        // tolerance is given.
        const float left = gm().LevelTime[0];
        const std::string shown = gm().TimerText->text;
        // A resume, the opening's own clock start and a video are tried in turn; none of them may
        // set the clock going again.
        gm().ButtonClickEvents("ResumeBtn");
        gm().StartTime();
        gm().WatchVideoSuccessEvent();
        // Long enough for the opening's last camera at 3 s and for a pending pause stop, in case
        // either would still act.
        Seconds(3.5);
        EXPECT_FALSE(gm().StartTimer);
        EXPECT_EQ(gm().LevelTime[0], left);
        EXPECT_EQ(gm().TimerText->text, shown);
        // Were the clock still running, this would run out at once.
        gm().LevelTime[0] = 0.2f;
        // A running clock would reach zero after 0.2 s and the 5 s offer would end at 5.2 s, so 6
        // s would show both.
        Seconds(6);
        EXPECT_FALSE(gm().timerEnd);
        EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
        EXPECT_TRUE(page->activeInHierarchy());
        // Exactly one of the two pages is on: the values differ only when one is true and the
        // other false.
        EXPECT_NE(gm().LevelCompletePopup->activeInHierarchy(), gm().LevelFailPopup->activeInHierarchy());
        for (auto* body : GameObject::Find("Goods")->GetComponentsInChildren<Rigidbody>())
            body->SetPose({30, 0.6f, 30}, Quat{});
        Seconds(0.5);
        // The crates have landed on the fail surface by now, yet no offer was made and the goods
        // were not taken away.
        EXPECT_EQ(Count("Watch video to continue set active"), 0);
        EXPECT_NE(GameObject::Find("Goods"), nullptr);
        EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
        rt_.reset();
        // The count of offers above must start from zero for the next case.
        log_.clear();
    }
}

// The finish is reached with less than the second before scoring left, while goods lost are on
// offer: the offer goes with the complete page, and the time no longer runs out in between.
TEST_F(LevelTest, AfterTheFinishTheTimeCannotRunOutAndTheOfferGoes) {
    Play(3);
    Seconds(3.2);
    // Opened first, so that an offer is already counting down when the finish is reached.
    gm().ShowresumePage();
    gm().LevelTime[2] = 0.5f;
    TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
    Seconds(1.2);
    EXPECT_TRUE(gm().LevelCompletePopup->activeInHierarchy());
    EXPECT_FALSE(gm().timerEnd) << "no time-out after the finish";
    EXPECT_FALSE(Kinematic()) << "the truck was not frozen";
    EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
    // Less than 30 s were left, so this is the reward without the time bonus.
    EXPECT_EQ(gm().RewardScore, 1000);
    // With the 1.2 s before, the offer would be more than 6 s old by now, well past its 5 s.
    Seconds(5);
    EXPECT_FALSE(gm().LevelFailPopup->activeInHierarchy()) << "the withdrawn offer did not run out";
}

// The offer names the reason a video then acts on: lost goods (a respawn) or the time (30 s more).
TEST_F(LevelTest, TheOfferSaysWhyTheLevelWasLost) {
    Play(2);
    Seconds(3.2);
    // Reads each object's own flag: first for lost goods, second for the time.
    auto reasons = [&] {
        return std::pair{gm().GoodsLostReason->activeSelf(), gm().TimeUpReason->activeSelf()};
    };
    gm().ShowresumePage();  // goods lost
    EXPECT_EQ(reasons(), std::pair(true, false));
    // Runs out within the next half second, while the goods offer is still open, so the reason
    // must change on an open page.
    gm().LevelTime[1] = 0.3f;
    Seconds(0.5);  // the time runs out during that offer: a video now gives time
    EXPECT_TRUE(gm().timerEnd);
    EXPECT_EQ(reasons(), std::pair(false, true));
    gm().WatchVideoSuccessEvent();
    EXPECT_FLOAT_EQ(gm().LevelTime[1], 30.0f);
    // The video has cleared the time-out, so a new offer is about goods again and does not keep
    // the old reason.
    gm().ShowresumePage();  // goods lost again
    EXPECT_EQ(reasons(), std::pair(true, false));
}

TEST_F(LevelTest, GoodsLostRespawnAtTheLastCheckpointOrTheStart) {
    // The first pass never touches a checkpoint and must respawn at the start; the second must
    // respawn at the checkpoint.
    for (bool checkpoint : {false, true}) {
        Play(1);
        Seconds(3.2);
        TruckController* truck = TruckController::mee;
        if (checkpoint) {
            // Jumps straight to the second checkpoint. The first need not be passed for this one
            // to count.
            truck->Place(GameObject::Find("Checkpoint2")->transform().position(), Quat{});
            // The trigger is reported while frames run, not by the call that places the truck.
            Frames(3);
            EXPECT_TRUE(truck->isCheckpointHit);
            EXPECT_EQ(truck->RespawnPoint, GameObject::Find("Checkpoint2"));
            EXPECT_EQ(Count("Triggered with checkpoint"), 1) << "one truck, one checkpoint: heard once";
        }
        // The goods land on the fail surface.
        GameObject* goods = GameObject::Find("Goods");
        // The crate's lower side starts 0.2 m above the ground, so it drops and touches the
        // surface well within the half second. At x = 30 it is clear of the truck.
        for (auto* body : goods->GetComponentsInChildren<Rigidbody>()) body->SetPose({30, 0.6f, 30}, Quat{});
        Seconds(0.5);
        EXPECT_EQ(Count("Watch video to continue set active"), 1);
        EXPECT_EQ(GameObject::Find("Goods"), nullptr);
        EXPECT_TRUE(gm().WatchVideoPopup->activeInHierarchy());
        float before = gm().LevelTime[0];
        // Moves the truck well away, about 57 m from the start, so that being within 0.5 m of the
        // respawn point can only come from the respawn itself.
        Truck()->transform().SetPosition({40, 1, 40});
        gm().WatchVideoSuccessEvent();
        Vec3 expected = checkpoint ? GameObject::Find("Checkpoint2")->transform().position()
                                   : GameObject::Find("StartPos")->transform().position();
        EXPECT_LT(Distance(Truck()->transform().position(), expected), 0.5f);
        EXPECT_EQ(Count(checkpoint ? "Hitted chekcpoint" : "Not Hitted chekcpoint"), 1);
        // Checked at 0.5 s and again at 0.8 s, on both sides of the 0.7 s delay.
        Seconds(0.5);
        EXPECT_EQ(GameObject::Find("Goods"), nullptr) << "goods come back after 0.7 s";
        Seconds(0.3);
        EXPECT_NE(GameObject::Find("Goods"), nullptr);
        // Lost goods bring no extra time: the video's 30 s belong to a time-out only.
        EXPECT_LT(gm().LevelTime[0], before) << "the clock goes on from where it was";
        rt_.reset();
        log_.clear();
    }
}

TEST_F(LevelTest, FinishScoresOnceWithTheTimeBonus) {
    // 31 and 29 stay a second clear of the 30 s limit, because the exact time at scoring depends
    // on the frames in between. The limit itself is tested on its own further down.
    const struct {
        float left;
        int bonus;
    } cases[] = {{45.0f, 1500}, {31.0f, 1500}, {29.0f, 1000}};
    for (auto& c : cases) {
        // Written anew for each case, since completing the level saves a higher balance and
        // unlocks a level.
        store_->SetInt(GameEnums::TotalCoins, 400);
        store_->SetInt(GameEnums::LevelsUnlocked, 3);
        Play(3);
        Seconds(3.2);
        // 1 s passes between the finish and the scoring: start one second above the target.
        gm().LevelTime[2] = c.left + 1.0f;
        TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
        Seconds(1.2);
        EXPECT_EQ(Count("It is going to level completePlayerCar"), 1);
        EXPECT_TRUE(gm().LevelCompletePopup->activeInHierarchy());
        EXPECT_EQ(gm().RewardScore, c.bonus) << c.left;
        // The score is one of the three set in the fixture, and any of them is accepted.
        EXPECT_TRUE(gm().GeneratedScore == 250 || gm().GeneratedScore == 500 || gm().GeneratedScore == 750);
        EXPECT_EQ(gm().CoinsEarned, gm().GeneratedScore + c.bonus);
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), 400 + gm().CoinsEarned);
        EXPECT_EQ(gm().LC_TotalScoreText->text, std::to_string(400 + gm().CoinsEarned));
        // Level 3 was the newest one open, so finishing it opens level 4.
        EXPECT_EQ(store_->GetInt(GameEnums::LevelsUnlocked), 4);
        EXPECT_FALSE(TruckController::mee->IsLevelCompleted);
        // Double coins credits twice the earnings again, each time it is called.
        int balance = store_->GetInt(GameEnums::TotalCoins);
        // With a score of 500 and a bonus of 1500 the level earns 2000: the balance goes from 400
        // to 2400, and this call adds 4000 to make 6400.
        gm().GetDoubleCoins();
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), balance + 2 * gm().CoinsEarned);
        // A second look at the page scores nothing more.
        gm().LoadLevelComplete();
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), balance + 2 * gm().CoinsEarned);
        rt_.reset();
        log_.clear();
    }
}

// The truck is not frozen behind the fail page, so it can still reach the finish: that opens no
// complete page over the fail page and pays nothing.
TEST_F(LevelTest, TheFinishReachedAfterTheFailPageCompletesNothing) {
    store_->SetInt(GameEnums::TotalCoins, 400);
    store_->SetInt(GameEnums::LevelsUnlocked, 1);
    Play(1);
    Seconds(3.2);
    gm().ShowresumePage();
    gm().ButtonClickEvents("CloseBtn");
    ASSERT_TRUE(gm().LevelFailPopup->activeInHierarchy());
    TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
    Seconds(1.5);
    // Shows that the truck did reach the finish, so the checks below pass because completion was
    // refused and not because the trigger was missed.
    EXPECT_EQ(Count("It is going to level completePlayerCar"), 1);
    EXPECT_FALSE(gm().LevelCompletePopup->activeInHierarchy());
    EXPECT_TRUE(gm().LevelFailPopup->activeInHierarchy());
    EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), 400);
    EXPECT_EQ(store_->GetInt(GameEnums::LevelsUnlocked), 1);
    EXPECT_EQ(gm().CoinsEarned, 0);
}

TEST_F(LevelTest, TheLevelsCreditsStopAtTheTopOfTheBalance) {
    // A balance near the top: the level's coins and the double-coins reward are held there rather
    // than wrapping the saved balance negative.
    for (const int balance : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1000}) {
        // The first balance has no room left at all, the second has room for 1000 coins.
        store_->SetInt(GameEnums::TotalCoins, balance);
        Play(1);
        Seconds(3.2);
        TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
        Seconds(1.2);
        // Makes sure that the earnings exceed the room left. With about 97 s on the clock the
        // bonus is 1500, so even the lowest score of 250 gives 1750.
        ASSERT_GT(gm().CoinsEarned, 1000) << balance;
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), std::numeric_limits<int>::max()) << balance;
        EXPECT_EQ(gm().LC_TotalScoreText->text, "2147483647");
        gm().GetDoubleCoins();
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), std::numeric_limits<int>::max()) << balance;
        rt_.reset();
    }
}

// The limit is strict: exactly 30 gives 1000. The time is compared unrounded, since 30.01 would
// otherwise become 30 and lose the bonus.
TEST_F(LevelTest, TheBonusThresholdIsThirtySecondsLeft) {
    Play(1);
    Frames(1);
    const struct {
        float left;
        int bonus;
    } cases[] = {{30.0f, 1000}, {30.5f, 1500}, {29.99f, 1000}, {30.01f, 1500}};
    for (auto& c : cases) {
        gm().LevelTime[0] = c.left;
        // Called directly, without a finish, so the time left is exactly the case's value.
        gm().AssignLevelRewards();
        EXPECT_EQ(gm().RewardScore, c.bonus) << c.left;
        EXPECT_EQ(gm().LC_LevelRewardsText->text, std::to_string(c.bonus));
    }
}

// Level 2 is finished while 3 levels are open. Adding one for each completion would wrongly give
// 4; only the newest open level opens another.
TEST_F(LevelTest, CompletingAnOlderLevelOpensNothing) {
    store_->SetInt(GameEnums::LevelsUnlocked, 3);
    Play(2);
    Seconds(3.2);
    TruckController::mee->Place(GameObject::Find("Finish")->transform().position(), Quat{});
    Seconds(1.2);
    EXPECT_EQ(store_->GetInt(GameEnums::LevelsUnlocked), 3);
    EXPECT_EQ(Count("Levels Unlocked in level complete is::3"), 1);
}

TEST_F(LevelTest, PauseStopsAfterASecondUnlessResumedFirst) {
    Play(1);
    Seconds(3.2);
    gm().ButtonClickEvents("PauseBtn");
    EXPECT_TRUE(gm().PausePopup->activeInHierarchy());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rt_->clock().timeScale, 1.0f) << "the game runs behind the page for a second";
    gm().ButtonClickEvents("ResumeBtn");
    // Two seconds after the pause button, so a stop that was still pending would have taken effect
    // by now.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(rt_->clock().timeScale, 1.0f) << "the pending stop was cancelled";
    EXPECT_FALSE(gm().PausePopup->activeInHierarchy());

    gm().ButtonClickEvents("PauseBtn");
    Seconds(1.2);
    // This time nothing cancels the stop, and both the game time and the level's clock stand
    // still.
    EXPECT_FLOAT_EQ(rt_->clock().timeScale, 0.0f);
    EXPECT_FALSE(gm().StartTimer);
    gm().ButtonClickEvents("Pause_RetryBtn");
    EXPECT_TRUE(gm().LevelFailPopup->activeInHierarchy());
    // Retry from the pause page sets the game time going again behind the fail page, but not the
    // level's clock.
    EXPECT_FLOAT_EQ(rt_->clock().timeScale, 1.0f);
    EXPECT_FALSE(gm().StartTimer) << "the clock stays stopped";
}

TEST_F(LevelTest, ButtonsLeaveOrChangeTheLevel) {
    store_->SetInt(GameEnums::TotalCoins, 77);
    Play(1);
    Seconds(3.2);
    gm().ShowresumePage();
    gm().ButtonClickEvents("CloseBtn");
    EXPECT_FALSE(gm().WatchVideoPopup->activeInHierarchy());
    EXPECT_TRUE(gm().LevelFailPopup->activeInHierarchy());
    EXPECT_EQ(gm().LF_TotalScoreText->text, "77");
    // None of these names may leave the scene. Unknown names are ignored and case counts, so
    // "homebtn" is not "HomeBtn". Both free gift names are sent, yet only one message is logged.
    for (const char* name : {"ShareBtn", "FreeGiftBtnClicked", "FreeGiftBtn", "MoreGamesBtn", "WatchVideoBtn",
                             "GetDoubleCoinsBtn", "nonsense", "homebtn"})
        gm().ButtonClickEvents(name);
    EXPECT_EQ(Count("Share btn clicked"), 1);
    EXPECT_EQ(Count("Free gifts btn clicked"), 1);
    EXPECT_EQ(Count("More games btn clicked"), 1);
    EXPECT_EQ(rt_->ActiveSceneName(), "Playarea");

    gm().ButtonClickEvents("HomeBtn");
    // Home goes by way of the loading scene: the target's name is stored first, and the change of
    // scene shows after the next frame. The fixture has no "MenuScene", as only its name is
    // checked.
    EXPECT_EQ(GameEnums::_SceneToLoad.get(), "MenuScene");
    Frames(1);
    EXPECT_EQ(rt_->ActiveSceneName(), "LoadingScene");

    Play(1);
    // Retry leads to the level selection and does not restart the level.
    GameManager::mee->ButtonClickEvents("RetryBtn");
    Frames(1);
    EXPECT_EQ(rt_->ActiveSceneName(), "LevelsSelection");
}

TEST_F(LevelTest, CameraButtonAlternatesDriverAndFollowViews) {
    Play(1);
    // The follow camera starts switched off and comes on at 3 s.
    Seconds(3.2);
    auto* cam = TruckFollowCamera::mee;
    ASSERT_NE(cam, nullptr);
    for (int press = 1; press <= 3; ++press) {
        gm().CameraButtonClicked();
        // Odd presses give the driver's view with the cockpit, even ones the follow view aimed at
        // the truck itself.
        bool driver = press % 2 == 1;
        EXPECT_EQ(gm().Cockpit->activeInHierarchy(), driver) << press;
        EXPECT_EQ(cam->Target, GameObject::FindWithTag(driver ? "DriverCam" : "Player")) << press;
    }
}

TEST_F(LevelTest, TutorialWalksSixStepsOnce) {
    Play(1);
    Frames(1);
    auto* t = TutorialScript::mee;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(gm().TutorialObj->activeInHierarchy());
    EXPECT_EQ(t->_Tutorialtext->text, "Steer");
    // Button names are matched by case, so this one leaves the step count at 0.
    t->Onbuttonclick("Ok");
    EXPECT_EQ(t->count, 0) << "only \"OK\" moves on";
    const char* hints[] = {"Accelerate", "Brake", "Time Left.", "Tap to pause the Game.", "Tap to change the camera View."};
    // The first step is already showing, so five presses walk through the other five. Each shows
    // the next arrow and hides the one before.
    for (int i = 0; i < 5; ++i) {
        t->Onbuttonclick("OK");
        EXPECT_EQ(t->_Tutorialtext->text, hints[i]);
        EXPECT_TRUE(t->Arrows[static_cast<std::size_t>(i + 1)]->activeSelf());
        EXPECT_FALSE(t->Arrows[static_cast<std::size_t>(i)]->activeSelf());
    }
    // Saved only by the press that closes the last step, so a tutorial left halfway is not marked
    // as seen.
    EXPECT_FALSE(store_->HasKey(GameEnums::Tutorial));
    t->Onbuttonclick("OK");
    EXPECT_FALSE(gm().TutorialObj->activeInHierarchy());
    EXPECT_EQ(store_->GetInt(GameEnums::Tutorial), 1);
    // Drops the scene but keeps the store, so the next play reads the saved mark.
    rt_.reset();
    Play(2);
    Frames(1);
    EXPECT_FALSE(gm().TutorialObj->activeInHierarchy()) << "seen: never again";
}

}  // namespace
}  // namespace dh::test
