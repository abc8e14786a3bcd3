// What the game service's screens list: the ten achievements in the game's order with the ones the
// service holds marked, and the best score kept (or that there is none yet).
#include <gtest/gtest.h>

#include "app/desktop/overlays/GameServicesOverlay.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/settings/Settings.h"

namespace dh::desktop {
namespace {

TEST(GameServicesOverlayTest, ScreensListWhatTheServiceHolds) {
    Settings settings;
    for (int k = 1; k <= 10; ++k) {
        const std::string n = std::to_string(k);
        settings.Set("gameservices.achievement_" + n, std::string("A").append(n));
    }
    Settings::SetCurrent(settings);
    sdk::sim::SimServices sim;
    auto& gs = sim.gameServices();
    EXPECT_EQ(BestScoreLine(gs), "No score yet: complete a level to post one.");
    gs.Initialize({});
    gs.Activate();
    gs.Authenticate(false, nullptr);
    sim.Tick(1);
    ASSERT_TRUE(gs.IsAuthenticated());
    gs.ReportProgress("A3", 100, nullptr);
    gs.ReportProgress("A10", 100, nullptr);
    gs.ReportScore(1700, "LB", nullptr);
    gs.ReportScore(900, "LB", nullptr);
    sim.Flush();

    const auto rows = AchievementRows(gs);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2].name, "Level 3 delivered");
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].unlocked, i == 2 || i == 9) << i;
    EXPECT_EQ(BestScoreLine(gs), "You   1700");
    Settings::SetCurrent(Settings{});
}

}  // namespace
}  // namespace dh::desktop
