// The notification controller against the simulated push service, run after run: the first start,
// a visit while one is pending, a visit after it was due with the next text, the clock set back,
// every failure row (no token, a refused post, an unreadable saved time, missing texts or coins), the
// opened notification's coins, and the built-in app id of a category.
#include <gtest/gtest.h>

#include "EngageWorld.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "platform/runtime/GameObject.h"
#include "platform/sdk/sim/SimPush.h"
#include "platform/ui/Widget.h"
#include "services/NotificationController.h"
#include "state/Coins.h"

namespace dh::test {
namespace {

using Reward = NotificationController::RewardType;

class NotificationTest : public EngageWorld {
protected:
    // A run of the framework's object with the controller, the reward flow and the coins pop-up.
    void Start(std::function<void(NotificationController&)> setUp = nullptr) {
        Run([setUp] {
            GameObject* root = GameObject::Create("Framework");
            root->AddComponent<CallbacksController>();
            GameObject* popup = GameObject::Create("CoinsAddedPopUp", root);
            auto& coins = popup->AddComponent<CoinsAddedPopUp>();
            coins.RewardDesc = &GameObject::Create("RewardDesc", popup)->AddComponent<Text>();
            auto& n = root->AddComponent<NotificationController>();
            n.LocalNotifications = {"text 0", "text 1", "text 2"};
            n.RewardTypeList = {Reward::None, Reward::Coins, Reward::None};
            n.RewardCoins = {0, 100, 0};
            n.OneSignalAppID = "99999999-9999-4999-8999-999999999999";
            n.StartsItself = true;
            if (setUp) setUp(n);
        });
        Frames(3);  // the ids, then the post's answer
    }
    sdk::sim::SimPush& push() { return sim().push(); }
    double LastDueHours() {
        const auto last = push().LastAccepted();
        return last ? (last->dueUtc - last->postedUtc) / 3600 : -1;
    }
};

TEST_F(NotificationTest, FirstStartThenAVisitWhilePendingThenOneAfterItWasDue) {
    Start();
    EXPECT_EQ(Prefs::GetString("firstTime"), "false");
    EXPECT_EQ(push().Waiting(), 1);
    EXPECT_EQ(push().LastAccepted()->text, "text 0");
    EXPECT_DOUBLE_EQ(LastDueHours(), 48);
    EXPECT_EQ(Prefs::GetString("NotificationTime"), "12/25/2026 10:00:00");
    EXPECT_EQ(Prefs::GetInt("LastUsedNotificationID"), 1);
    EXPECT_TRUE(Logged("--------------- GetTimeNSetNotifications for firstTime"));
    EXPECT_TRUE(Logged("Notification Posted Successful NotificationCount=0"));

    sim().device().ShiftClock(10);
    ClearLog();
    Start();
    EXPECT_TRUE(Logged("--------GetNSetNotifications diff=1.13:59:59"));  // about 38 h
    EXPECT_FALSE(Logged("SetNotification nextTime="));
    EXPECT_EQ(push().Waiting(), 1);

    sim().device().ShiftClock(40);  // 50 h after the request
    ClearLog();
    Start();
    EXPECT_TRUE(Logged("::hours=-2"));
    EXPECT_EQ(push().LastAccepted()->text, "text 1");
    EXPECT_EQ(push().LastAccepted()->data, (sdk::PushMap{{"coins", "100"}}));
    EXPECT_NEAR(LastDueHours(), 48, 1e-3);
    EXPECT_EQ(Prefs::GetInt("LastUsedNotificationID"), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NotificationTest, ASavedTimeFarAheadStaysOnItsGrid) {
    Prefs::SetString("firstTime", "false");
    Prefs::SetString("NotificationTime", "12/25/2026 22:00:00");  // 60 h ahead of the device's clock
    Start();
    EXPECT_TRUE(Logged("extraTime=36"));
    EXPECT_TRUE(Logged("Notification setCount 22222=0"));
    EXPECT_NEAR(LastDueHours(), 60, 1e-3);
    EXPECT_EQ(Prefs::GetString("NotificationTime"), "12/25/2026 22:00:00");
}

TEST_F(NotificationTest, FailureRows) {
    const struct {
        const char* what;
        std::function<void(sdk::sim::SimPush&)> world;
        std::function<void(NotificationController&)> scene;
        const char* logged;
        const char* notificationTime;  // afterwards
    } cases[] = {
        {"no push token", [](sdk::sim::SimPush& p) { p.SetHasToken(false); }, nullptr,
         "Error Device not recognised", "12/23/2026 10:00:00"},
        {"a refused post", [](sdk::sim::SimPush& p) { p.SetAcceptsPosts(false); },
         nullptr, "Notification Falied to post", "12/23/2026 10:00:00"},
        {"no texts", nullptr, [](NotificationController& n) { n.LocalNotifications.clear(); },
         "no notification texts or reward kinds", "12/23/2026 10:00:00"},
        {"no coins for a coins text", nullptr,
         [](NotificationController& n) {
             n.RewardTypeList = {Reward::Coins, Reward::Coins, Reward::None};
             n.RewardCoins = {};
         },
         "no coin amount for text 0", "12/23/2026 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [key, value] : Prefs::Current()->All()) Prefs::Current()->DeleteKey(key);
        push().SetHasToken(true);
        push().SetAcceptsPosts(true);
        const int before = push().LastAccepted() ? static_cast<int>(push().LastAccepted()->id) : 0;
        if (c.world) c.world(push());
        ClearLog();
        Start(c.scene);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(push().LastAccepted() ? static_cast<int>(push().LastAccepted()->id) : 0, before);
        EXPECT_EQ(Prefs::GetString("NotificationTime"), c.notificationTime);
        EXPECT_FALSE(Prefs::HasKey("LastUsedNotificationID"));
    }
    // Each of them leaves the saved time at the start, so the next start requests again.
    push().SetHasToken(true);
    push().SetAcceptsPosts(true);
    ClearLog();
    Start();
    EXPECT_TRUE(Logged("Notification Posted Successful"));
}

TEST_F(NotificationTest, AnUnreadableSavedTimeSchedulesNothingInThatRunOnly) {
    Prefs::SetString("firstTime", "false");
    Prefs::SetString("NotificationTime", "Tuesday at noon");
    Start();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Tuesday at noon\" is not a date and time"), std::string::npos);
    EXPECT_FALSE(push().LastAccepted());
    ClearLog();
    Start();
    EXPECT_TRUE(Logged("Notification Posted Successful"));
}

TEST_F(NotificationTest, OpenedNotificationsCreditTheirCoinsAndClearTheTray) {
    Start();
    auto arrive = [this](const char* text) {  // a notification due at once
        push().Post({{"contents", sdk::PushMap{{"en", text}}},
                     {"include_player_ids", std::vector<std::string>{push().CurrentState().subscription.userId}}},
                    nullptr, nullptr);
    };
    push().OpenWith(sdk::PushMap{{"coins", "250"}});
    Frames(2);
    EXPECT_EQ(Coins::Balance(), 250);
    ASSERT_TRUE(CoinsAddedPopUp::instance);
    EXPECT_TRUE(CoinsAddedPopUp::instance->gameObject().activeSelf());
    EXPECT_EQ(CoinsAddedPopUp::instance->RewardDesc->text, "Your reward 250 Coins");
    EXPECT_TRUE(Logged("coinsValue=250"));
    EXPECT_TRUE(Logged("coins=250"));

    // Without data: the tray is cleared, nothing is paid.
    arrive("a");
    arrive("b");
    Frames(1);
    ASSERT_EQ(push().Tray().size(), 2u);
    push().OpenWith(std::nullopt);
    Frames(2);
    EXPECT_TRUE(Logged("[HandleNotificationOpened] Additional Data == null"));
    EXPECT_TRUE(push().Tray().empty());
    EXPECT_EQ(Coins::Balance(), 250);

    // Coins that are not a number pay nothing, and the tray keeps the others.
    arrive("c");
    arrive("d");
    Frames(1);
    push().OpenWith(sdk::PushMap{{"coins", "lots"}});
    Frames(2);
    EXPECT_EQ(Coins::Balance(), 250);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"lots\" is not a whole number"), std::string::npos);
    EXPECT_EQ(push().Tray().size(), 1u);
}

TEST_F(NotificationTest, TheBuiltInIdOfACategoryGroup) {
    using C = AdManager::GameCategory;
    EXPECT_EQ(NotificationController::BuiltInAppId(static_cast<int>(C::Driving)), "11111111-1111-4111-8111-111111111111");
    for (C shared : {C::Action, C::Tapping, C::Other})
        EXPECT_EQ(NotificationController::BuiltInAppId(static_cast<int>(shared)), "77777777-7777-4777-8777-777777777777");
    EXPECT_EQ(NotificationController::BuiltInAppId(8), "");
    Start([](NotificationController& n) { n.OneSignalAppID.clear(); });
    // No ad manager to tell the category: not started, and said so.
    EXPECT_FALSE(push().started());
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace dh::test
