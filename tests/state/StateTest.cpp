// The shared game state's one rule for sums: the coin balance and the saved counters stop at the
// ends of an int's range instead of wrapping round, and a purchase takes coins only when they are there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "state/Coins.h"
#include "state/Counter.h"
#include "state/GameEnums.h"

namespace dh {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

TEST(SaturatingAddTest, SumsStopAtTheEndsOfTheRange) {
    const struct {
        int value;
        std::int64_t amount;
        int sum;
    } cases[] = {
        {400, 1750, 2150},
        {-5, 3, -2},
        {kMax, 1750, kMax},          // a level's coins on a full balance
        {kMax - 1, 1, kMax},
        {kMax, 1, kMax},             // the launch counter at its top
        {kMax, -1, kMax - 1},        // and a stopped sum still moves back down
        {kMin, -1, kMin},
        {kMin, kMax, -1},
        {kMax, 2 * std::int64_t{kMax}, kMax},  // twice a level's coins
        {0, kHuge, kMax},            // amounts beyond any int sum
        {0, -kHuge - 1, kMin},
        {kMin, kHuge, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

class SavedStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-state-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
    }
    void TearDown() override {
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Sets the balance, or leaves it absent for nullopt.
    void Seed(std::optional<int> balance) {
        store_->DeleteKey(GameEnums::TotalCoins);
        if (balance) store_->SetInt(GameEnums::TotalCoins, *balance);
    }

    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
};

TEST_F(SavedStateTest, CreditsWriteTheHeldSumAtOnce) {
    const struct {
        std::optional<int> balance;
        std::int64_t amount;
        int after;
    } cases[] = {
        {std::nullopt, 70, 70},  // an absent balance reads as 0
        {250, 100, 350},
        {kMax, 1750, kMax},
        {2'000'000'000, 500'000'000, kMax},
        {kMax, -100, kMax - 100},  // a negative grant takes coins
        {kMin + 5, -10, kMin},
    };
    for (const auto& c : cases) {
        Seed(c.balance);
        EXPECT_EQ(Coins::Credit(c.amount), c.after) << c.amount;
        EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins, -1), c.after) << "written before the call returns";
        EXPECT_EQ(Coins::Balance(), c.after);
    }
}

TEST_F(SavedStateTest, APurchaseTakesThePriceOnlyWhenTheBalanceCoversIt) {
    const struct {
        std::optional<int> balance;
        int price;
        bool taken;
        int after;
    } cases[] = {
        {6000, 5000, true, 1000},
        {5000, 5000, true, 0},
        {4999, 5000, false, 4999},
        {std::nullopt, 1, false, 0},
        {kMin, 1, false, kMin},
        {kMax, -5, true, kMax},  // a negative price from the content cannot wrap the balance
    };
    for (const auto& c : cases) {
        Seed(c.balance);
        EXPECT_EQ(Coins::Spend(c.price), c.taken) << c.price;
        EXPECT_EQ(Coins::Balance(), c.after) << c.price;
    }
    Seed(std::nullopt);
    EXPECT_FALSE(Coins::Spend(5));
    EXPECT_FALSE(store_->HasKey(GameEnums::TotalCoins)) << "a refused purchase writes nothing";
}

TEST_F(SavedStateTest, DisplaysHearEveryWrittenBalanceAndNothingElse) {
    std::vector<int> heard;
    Connection listening = Coins::Changed().Connect([&](int balance) {
        // Told after the write: a listener that reads the store sees the same balance.
        EXPECT_EQ(Coins::Balance(), balance);
        heard.push_back(balance);
    });
    Seed(1000);
    Coins::Credit(500);
    EXPECT_TRUE(Coins::Spend(1200));
    EXPECT_FALSE(Coins::Spend(5000));  // refused: nothing written, nothing told
    Coins::Credit(0);
    EXPECT_EQ(heard, (std::vector<int>{1500, 300, 300}));
    listening.Disconnect();
    Coins::Credit(1);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SavedStateTest, SavedCountersCountUpToTheTopAndStay) {
    EXPECT_EQ(AddToSavedInt("SessionCount", 1), 1);
    store_->SetInt("SessionCount", kMax - 1);
    EXPECT_EQ(AddToSavedInt("SessionCount", 1), kMax);
    EXPECT_EQ(AddToSavedInt("SessionCount", 1), kMax);
    EXPECT_EQ(store_->GetInt("SessionCount"), kMax);
}

}  // namespace
}  // namespace dh
