// Every level can be driven from the start to the finish by a careful driver (the autopilot) with
// the goods on board, inside the time allowed and with time to spare.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/Program.h"
#include "content/levels/LevelSpecs.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

// The parameter is the level number, counted from 1.
class AutopilotLevels : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevels, DeliversTheGoodsInTime) {
    const int level = GetParam();
    // Truck indices start at 0, so level 1 takes truck 0 and level 10 takes truck 9: over the
    // suite each truck is driven once.
    const int truck = (level - 1) % 10;
    // The process id and the level keep the saves of tests that run side by side apart.
    auto dir = std::filesystem::temp_directory_path() / ("dh-autopilot-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(level));
    std::filesystem::remove_all(dir);
    int goodsLost = 0;
    // Lost goods are counted from the log line written when the resume offer opens. Other messages
    // are dropped while this sink is set.
    LogSink previous = SetLogSink([&](LogLevel, std::string_view m) {
        if (m.find("Watch video to continue set active") != std::string_view::npos) ++goodsLost;
    });
    {
        ProgramOptions options;
        options.dataDir = dir;
        options.seed = 3;
        // The program lives in an inner block so that it is gone before the old sink returns and
        // its data directory is removed.
        Program program(options);
        program.store().SetInt(GameEnums::Tutorial, 1);
        // Unlocking exactly up to this level makes the last check meaningful: `level + 1` can then
        // only come from finishing it.
        program.store().SetInt(GameEnums::LevelsUnlocked, level);
        LevelSelectionHandler::LevelToLoad = level;
        CarSelectionHandler::carIndex = truck;
        ASSERT_TRUE(program.BootInto("Playarea"));
        DriveInput::autopilot = true;
        const float allowed = content::LevelByNumber(level).levelTime;
        bool done = false;
        int frames = 0;
        // Runs up to ten seconds past the allowed time, so 120 s would give 7800 frames, and stops
        // at the first frame that shows the completion popup.
        for (; frames < static_cast<int>((allowed + 10) * 60) && !done; ++frames) {
            program.Frame(1.0 / 60);
            done = GameManager::mee && GameManager::mee->LevelCompletePopup &&
                   GameManager::mee->LevelCompletePopup->activeInHierarchy();
        }
        ASSERT_TRUE(done) << "level " << level << " with truck " << truck << " not finished in " << allowed + 10 << " s";
        // The array counts from 0, so level 1 reads entry 0. The entry holds the seconds still
        // left.
        float left = GameManager::mee->LevelTime[static_cast<std::size_t>(level - 1)];
        std::printf("level %d truck %d: %.1f s of %.0f s left, %d goods lost\n", level, truck, left, allowed, goodsLost);
        EXPECT_EQ(goodsLost, 0) << "the goods fell off";
        EXPECT_NE(GameObject::Find("Goods"), nullptr);
        EXPECT_GE(left, 15.0f) << "a careful driver should have time to spare";
        EXPECT_EQ(program.store().GetInt(GameEnums::LevelsUnlocked), level + 1) << "the next level opens";
    }
    SetLogSink(previous);
    std::filesystem::remove_all(dir);
}

// The end of the range is exclusive: levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevels, ::testing::Range(1, 11));

// Goods that fall through the world are lost like goods on the ground: the resume offer opens.
TEST(LevelFailSurfaces, GoodsFallingThroughTheWorldAreLost) {
    auto dir = std::filesystem::temp_directory_path() / ("dh-fallthrough-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int lost = 0;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view m) {
        if (m.find("Watch video to continue set active") != std::string_view::npos) ++lost;
    });
    {
        ProgramOptions options;
        options.dataDir = dir;
        Program program(options);
        LevelSelectionHandler::LevelToLoad = 2;
        CarSelectionHandler::carIndex = 0;
        ASSERT_TRUE(program.BootInto("Playarea"));
        // About 3.3 s of play before the load is looked up and moved.
        for (int i = 0; i < 200; ++i) program.Frame(1.0 / 60);
        GameObject* goods = GameObject::Find("Goods");
        ASSERT_NE(goods, nullptr);
        // Moving one body is enough, as the loss of a single piece counts. `front()` needs the
        // load to have at least one body.
        Rigidbody* body = goods->GetComponentsInChildren<Rigidbody>().front();
        body->SetPose({0, -35, 100}, Quat{});
        // Allows half a second for the loss to be noticed. The loop ends at the first report, so
        // the count of 1 below also says that this frame reported it once.
        for (int i = 0; i < 30 && lost == 0; ++i) program.Frame(1.0 / 60);
        EXPECT_EQ(lost, 1);
        EXPECT_TRUE(GameManager::mee->WatchVideoPopup->activeInHierarchy());
    }
    SetLogSink(previous);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dh
