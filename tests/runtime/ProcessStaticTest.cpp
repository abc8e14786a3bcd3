// Per-run statics: the headless runner's restart puts each one back to the value it started with.
#include "platform/runtime/ProcessStatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

struct Manager {};

// Namespace-scope statics, as the game declares them.
ProcessStatic<int> g_coins = 250;
ProcessStatic<std::string> g_playerName{"Rex"};
ProcessStatic<std::string> g_stars{3, '*'};  // constructed from several arguments
ProcessStatic<Manager*> g_instance = nullptr;
ProcessStatic<std::vector<int>> g_unlocked{std::vector<int>{1}};

TEST(ProcessStaticTest, ResetPutsEveryValueBackToItsStart) {
    static Manager manager;
    g_coins = 10;
    g_playerName = "Ada";
    g_stars->append("**");
    g_instance = &manager;
    g_unlocked->push_back(2);
    g_unlocked.get().push_back(3);
    EXPECT_EQ(static_cast<int>(g_coins), 10);
    EXPECT_EQ(g_stars.get(), "*****");
    EXPECT_EQ(g_instance.get(), &manager);
    EXPECT_EQ(g_unlocked->size(), 3u);

    ResetProcessStatics();
    EXPECT_EQ(g_coins.get(), 250);
    EXPECT_EQ(g_playerName.get(), "Rex");
    EXPECT_EQ(g_stars.get(), "***");
    EXPECT_EQ(g_instance.get(), nullptr);
    EXPECT_EQ(g_unlocked.get(), std::vector<int>{1});

    // A value changed after a reset goes back again at the next one.
    int& coins = g_coins;
    coins += 5;
    EXPECT_EQ(g_coins.get(), 255);
    ResetProcessStatics();
    EXPECT_EQ(g_coins.get(), 250);
}

}  // namespace
}  // namespace dh
