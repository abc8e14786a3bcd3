// NotificationController: brings the player back with a push notification `duration` hours after a
// visit. Once started (initOneSignalLocally, by the configuration reader), it asks the push service
// for one notification addressed to this device alone, due `duration` hours ahead, unless one is
// still pending; the texts rotate through LocalNotifications across runs, and a notification opened
// with "coins" in its data credits them. The schedule survives restarts in three saved keys
// ("firstTime", "NotificationTime", "LastUsedNotificationID"). Lives on the first scene's kept object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/sdk/AnswerRelay.h"
#include "platform/sdk/PushService.h"
#include "services/NotificationSchedule.h"

namespace dh {

class NotificationController : public Behaviour<NotificationController>, public AdPeers::PushService {
public:
    enum class RewardType : std::int32_t { None = 0, Coins = 1 };

    static inline NotificationController* instance = nullptr;
    // The base time the next due time is counted from, and "now" as the schedule took it.
    static inline ProcessStatic<notifications::LocalTime> lasttime{};
    static inline ProcessStatic<notifications::LocalTime> currentTime{};

    // ---- fields, in the order the scene gives them ----------------------------------------------
    std::vector<std::string> LocalNotifications;  // the texts, used in turn
    std::vector<RewardType> RewardTypeList;       // the reward of each text
    std::vector<int> RewardCoins;                 // the coins of each text (read for Coins)
    int duration = 48;                            // hours from a visit to its notification
    std::string OneSignalAppID;                   // the push service's app id from the remote documents
    std::string GoogleProjectID;                  // kept, not passed to the push service
    int NotificationIndex = 0;
    notifications::LocalTime nextTime{};
    int NoOfNotificationsToSet = 0;
    const int TotalNotivationsCount = 1;
    // Starts the push service at the first frame by itself, for a game without the configuration
    // reader that would start it.
    bool StartsItself = false;

    NotificationController();
    NotificationController(const NotificationController& other);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void initOneSignalLocally() override;
    // The configuration reader's way to the two ids (AdPeers::push).
    std::string& PushAppId() override { return OneSignalAppID; }
    std::string& PushProjectId() override { return GoogleProjectID; }
    void initOneSignalWithDisID(const std::string& appID, const std::string& googleId);
    void GetTimeNSetNotification();
    void SetNotification(int NotificationsCount);
    void GoToNextNotification();
    void sendTestNotification(int TimeValue);

    static void HandleNotificationOpened(const sdk::PushOpened& result);
    static void HandleNotificationReceived(const sdk::PushNotification& notification);
    static void OneSignal_permissionObserver(const sdk::PushChange<sdk::PushPermission>& stateChanges);
    static void OneSignal_subscriptionObserver(const sdk::PushChange<sdk::PushSubscription>& stateChanges);
    static void OneSignal_emailSubscriptionObserver(const sdk::PushChange<sdk::PushEmailSubscription>& stateChanges);

    // The built-in app id of a game category (AdManager::GameCategory's value), from the settings;
    // empty for a value outside the categories.
    static std::string BuiltInAppId(int category);

    // Saved-state keys.
    static constexpr const char* kFirstTime = "firstTime";
    static constexpr const char* kNotificationTime = "NotificationTime";
    static constexpr const char* kLastUsedNotificationID = "LastUsedNotificationID";

private:
    void OnIds(int NotificationsCount, const std::string& userId, const std::string& pushToken);
    void OnPosted(int NotificationsCount);
    void OnPostFailed();
    void StoreNotificationTime(notifications::LocalTime t);
    void RemoveHandlers();

    sdk::AnswerRelay answers_;
    bool pushStarted_ = false;  // this run's one start
    std::vector<std::function<void()>> removers_;
};

}  // namespace dh
