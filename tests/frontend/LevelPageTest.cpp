// The level page: the lock check over unlocked counts, the strip's scroll position, starting a
// level through the loading screen, and the way back to the vehicle page.
#include "FrontFixture.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/ShakeEffect.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimServices.h"
#include "state/GameEnums.h"

namespace dh::test {
namespace {

TEST_F(FrontTest, LockCheckOpensTheUnlockedLevelsOnly) {
    const struct {
        int stored;  // -1: no key at all
        int open;
        float bar;
    } cases[] = {{-1, 0, 0}, {1, 1, 0}, {4, 4, 0}, {9, 9, 0}, {10, 10, 1}, {11, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The menu never ran: only the count (or nothing) is in the store.
        store_->DeleteKey(GameEnums::LevelsUnlocked);
        if (c.stored >= 0) Prefs::SetInt(GameEnums::LevelsUnlocked, c.stored);
        Open("LevelsSelection", true);

        auto* page = LevelSelectionHandler::mee;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->levelCount, c.stored < 0 ? 0 : c.stored);
        for (int n = 1; n <= 10; ++n) {
            const std::string number = std::to_string(n);
            auto* icon = One("Level" + number).GetComponent<Button>();
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->interactable, n <= c.open) << n;
            // Overlays of locked levels keep the state the page gave them: drawn.
            EXPECT_EQ(One("LevelLock" + number).activeSelf(), n > c.open) << n;
        }
        EXPECT_FLOAT_EQ(page->HorizontalGroup->value(), c.bar);
        // The page opens on the vehicle page; the level page waits behind it.
        EXPECT_TRUE(Shown("CarSelectionPage"));
        EXPECT_FALSE(Shown("LevelSelectionPage"));
    }
}

TEST_F(FrontTest, ATapOnALockedLevelShakesItsCardAndSaysWhatOpensIt) {
    sdk::sim::SimServices sim;
    sdk::Services::Install(sim.AsServices());
    Prefs::SetInt(GameEnums::LevelsUnlocked, 3);
    OpenViaMenu("LevelsSelection");
    ASSERT_TRUE(Press("SelectBtn"));
    EXPECT_FALSE(Pressable("Level4")) << "a locked level cannot be started";
    ASSERT_TRUE(Press("LevelLock4"));
    EXPECT_EQ(sim.device().TakeToasts(), std::vector<std::string>{"Finish level 3 to open level 4"});
    EXPECT_TRUE(One("Level4").Required<ShakeEffect>().shaking());
    EXPECT_FALSE(One("Level3").Required<ShakeEffect>().shaking());
    EXPECT_EQ(rt_->ActiveSceneName(), "LevelsSelection");
    EXPECT_EQ(LevelSelectionHandler::LevelToLoad.get(), 1) << "nothing is chosen";
    Frames(1);
    EXPECT_NE(rt_->ActiveSceneName(), "LoadingScene");
    rt_.reset();
    sdk::Services::Install({});
}

TEST_F(FrontTest, AnOpenIconStartsItsLevelThroughTheLoadingScreen) {
    Prefs::SetInt(GameEnums::LevelsUnlocked, 3);
    OpenViaMenu("LevelsSelection");
    EXPECT_EQ(TextOf("LevelSelectionPage/TotalCoinsText"), "0");
    ASSERT_TRUE(Press("SelectBtn"));
    EXPECT_FALSE(Shown("CarSelectionPage"));
    EXPECT_TRUE(Shown("LevelSelectionPage"));
    EXPECT_FALSE(Press("Level4")) << "a locked icon cannot be pressed";
    ASSERT_TRUE(Press("Level3"));
    EXPECT_EQ(LevelSelectionHandler::LevelToLoad.get(), 3);
    EXPECT_EQ(GameEnums::_SceneToLoad.get(), "Playarea");
    Frames(1);
    EXPECT_EQ(rt_->ActiveSceneName(), "LoadingScene");
    EXPECT_TRUE(UntilScene("Playarea"));
    // The number outlives the scenes: back on the level page it is still the last one pressed.
    Scenes::Load("LevelsSelection");
    ASSERT_TRUE(UntilScene("LevelsSelection"));
    EXPECT_EQ(LevelSelectionHandler::LevelToLoad.get(), 3);
}

TEST_F(FrontTest, BackFromTheLevelPageShowsTheVehiclePageAgain) {
    OpenViaMenu("LevelsSelection");
    ASSERT_TRUE(Press("SelectBtn"));
    ASSERT_TRUE(Press("LevelSelectionPage/BackBtn"));
    EXPECT_TRUE(Shown("CarSelectionPage"));
    EXPECT_FALSE(Shown("LevelSelectionPage"));
    EXPECT_EQ(rt_->ActiveSceneName(), "LevelsSelection");
    // The framework's buttons of the page are there and change nothing yet.
    ASSERT_TRUE(Press("SelectBtn"));
    EXPECT_TRUE(Press("LevelSelectionPage/MoreGamesBtn"));
    EXPECT_TRUE(Press("LevelSelectionPage/FreeGiftBtn"));
    EXPECT_TRUE(Shown("LevelSelectionPage"));
}

TEST_F(FrontTest, SetLevelPositionsMovesTheStripOnlyAtFourOpenLevels) {
    for (int count : {3, 4, 5}) {
        Prefs::SetInt(GameEnums::LevelsUnlocked, count);
        Open("LevelsSelection", true);
        GameObject& strip = One("levelsContent");
        const Vec3 before = strip.transform().localPosition;
        LevelSelectionHandler::mee->SetLevelPositions();
        const Vec3 after = strip.transform().localPosition;
        EXPECT_FLOAT_EQ(after.x, count == 4 ? -950.0f : before.x) << count;
        EXPECT_FLOAT_EQ(after.y, before.y);
        EXPECT_FLOAT_EQ(after.z, before.z);
    }
}

}  // namespace
}  // namespace dh::test
