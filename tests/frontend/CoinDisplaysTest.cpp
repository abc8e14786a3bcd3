// Every display of the coin balance follows it the moment it changes, on every page that shows
// one, whatever changed it: a reward, the welcome gift, a video watched again, the menu's grant, a
// purchase and a level's coins.
#include <functional>
#include <string>
#include <vector>

#include "FrontFixture.h"
#include "ads/CallbacksController.h"
#include "frontend/MenuPageHandler.h"
#include "game/GameManager.h"
#include "state/Coins.h"

namespace dh::test {
namespace {

using RT = AdManager::RewardType;
using RD = AdManager::RewardDescType;

class CoinDisplaysTest : public FrontTest {
  public:
    // Every balance line of the open scene reads the balance now.
    void ExpectLinesRead(const std::vector<const char*>& lines, int balance, const std::string& after) {
        ASSERT_EQ(Coins::Balance(), balance) << after;
        for (const char* line : lines) EXPECT_EQ(TextOf(line), std::to_string(balance)) << line << " after " << after;
    }
    CallbacksController& Grants() {
        if (!grants_) grants_ = &GameObject::Create("Grants")->AddComponent<CallbacksController>();
        return *grants_;
    }
    CallbacksController* grants_ = nullptr;
};

TEST_F(CoinDisplaysTest, EveryPageFollowsEveryGrantAtOnce) {
    const struct {
        const char* scene;
        std::vector<const char*> lines;
    } pages[] = {
        {"MenuScene", {"TotalCoinsText"}},
        {"LevelsSelection", {"coinsText", "TotalCoinsText"}},  // the vehicle page and the level page
        {"Playarea", {"Pause_TotalScoreText", "LF_TotalScoreText", "LC_TotalScoreText"}},
    };
    const struct {
        const char* what;
        int amount;
        std::function<void(CoinDisplaysTest&)> grant;
    } grants[] = {
        {"a video reward", 200, [](CoinDisplaysTest& t) { t.Grants().AddCoins(200, RD::WatchVideo, RT::Coins); }},
        {"the welcome gift", 1500,
         [](CoinDisplaysTest& t) { t.Grants().AddCoins(1500, RD::WelcomeGift, RT::WelcomeGift); }},
        {"a video watched again", 250,
         [](CoinDisplaysTest& t) { t.Grants().AddCoins(250, RD::WatchVideo, RT::WatchVideoAgain); }},
        {"the menu's grant", 100, [](CoinDisplaysTest&) { MenuPageHandler::AddCoins(100); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.scene);
        SeedFirstRun(400);
        grants_ = nullptr;
        Open(page.scene, true);
        int balance = 400;
        ExpectLinesRead(page.lines, balance, "opening");
        for (const auto& g : grants) {
            g.grant(*this);
            balance += g.amount;
            ExpectLinesRead(page.lines, balance, g.what);  // no frame in between
        }
    }
}

TEST_F(CoinDisplaysTest, APurchaseShowsOnBothPagesOfTheSelection) {
    SeedFirstRun(2000);
    Open("LevelsSelection", true);
    ASSERT_TRUE(Press("NextBtn"));
    ASSERT_TRUE(Press("BuyBtn"));  // the second truck, 1500
    ExpectLinesRead({"coinsText", "TotalCoinsText"}, 500, "the purchase");
}

TEST_F(CoinDisplaysTest, TheLevelsCoinsShowOnEveryPageOfTheLevel) {
    SeedFirstRun(400);
    Open("Playarea", true);
    GameManager& gm = *GameManager::mee;
    gm.CoinsEarned = 1750;
    gm.GetDoubleCoins();
    ExpectLinesRead({"Pause_TotalScoreText", "LF_TotalScoreText", "LC_TotalScoreText"}, 400 + 3500, "double coins");
}

}  // namespace
}  // namespace dh::test
