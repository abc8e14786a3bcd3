// The return-notification schedule: starting the push service, deciding the schedule, the request
// chain, the text rotation and the opened-notification reward.
#include "services/NotificationController.h"

#include <charconv>
#include <utility>

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/DateText.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh {

namespace {

using notifications::LocalTime;
using Hours = std::chrono::duration<double, std::ratio<3600>>;

LocalTime LocalNow() {
    if (const sdk::DeviceSystem* device = sdk::Services::Device()) return device->LocalNow();
    // No device to ask: the machine's clock, read as a local time at UTC.
    return LocalTime(std::chrono::system_clock::now().time_since_epoch());
}

// The schedule's arithmetic runs on LocalNow; this clock serves only the due time sent to the push
// service. What passes from one to the other is a span in hours, so no time zone is needed.
std::chrono::system_clock::time_point UtcNow() {
    if (const sdk::DeviceSystem* device = sdk::Services::Device()) return device->UtcNow();
    return std::chrono::system_clock::now();
}

// Drops the fraction of a second, so a time saved as text and read back can lie up to a second
// before the one held in memory.
std::string General(LocalTime t) {
    return sdk::FormatGeneral(std::chrono::floor<std::chrono::seconds>(t));
}

// A length above 1 means an entry already follows the opening brace, so a comma is due: two
// entries give "{a: 1, b: 2}", an empty map gives "{}".
std::string DataText(const sdk::PushMap& data) {
    std::string s = "{";
    for (const auto& [k, v] : data) s += (s.size() > 1 ? ", " : "") + k + ": " + v;
    return s + "}";
}

// The group key of each category's built-in id: Action, Tapping and Other share one.
const char* CategoryKey(int category) {
    switch (category) {
        case 0: return "push.app_id_driving";
        case 1: return "push.app_id_simulation";
        case 3: return "push.app_id_racing";
        case 4: return "push.app_id_casual";
        case 6: return "push.app_id_match3";
        case 2:
        case 5:
        case 7: return "push.app_id_action_tapping_other";
    }
    // Reached by a value outside 0 to 7; BuiltInAppId turns it into an empty id.
    return nullptr;
}

}  // namespace

NotificationController::NotificationController() {
    Operation("initOneSignalLocally", &NotificationController::initOneSignalLocally);
    Operation("GetTimeNSetNotification", &NotificationController::GetTimeNSetNotification);
    Operation("SetNotification", &NotificationController::SetNotification);
    Operation("GoToNextNotification", &NotificationController::GoToNextNotification);
    Operation("sendTestNotification", &NotificationController::sendTestNotification);
}

// Copies only the fields the scene sets. The relay, the removers, pushStarted_ and the running
// schedule values begin afresh, so a copy has no started service and never removes the original's
// handlers. A new scene field has to be added to this list by hand or a copy loses it.
NotificationController::NotificationController(const NotificationController& other)
    : Behaviour<NotificationController>(other),
      LocalNotifications(other.LocalNotifications),
      RewardTypeList(other.RewardTypeList),
      RewardCoins(other.RewardCoins),
      duration(other.duration),
      OneSignalAppID(other.OneSignalAppID),
      GoogleProjectID(other.GoogleProjectID),
      StartsItself(other.StartsItself) {}

std::string NotificationController::BuiltInAppId(int category) {
    const char* key = CategoryKey(category);
    return key ? Settings::Current().Get(key) : std::string();
}

void NotificationController::Awake() {
    ClaimSingleton(instance, *this);
    // The same object is claimed twice: `instance` for direct use, AdPeers::push for the
    // configuration reader, which sees only the two ids and the start.
    ClaimSingleton(AdPeers::push, *this);
    if (Runtime* rt = Runtime::Current()) answers_.Open(rt->mainThread());
}

void NotificationController::Start() {
    Log("-------------- DateNow=", General(LocalNow()));
    // Set before the start below, so the level already holds when the controller starts the
    // service itself.
    if (sdk::PushService* push = sdk::Services::Push()) push->SetLogLevel(sdk::PushLogLevel::Verbose, sdk::PushLogLevel::None);
    if (StartsItself) initOneSignalLocally();
}

void NotificationController::OnDestroy() {
    // The handlers go first, so the service has stopped calling them by the time their relay
    // closes. Answers to RequestIds and Post hold `this` and have no remover; for those the relay
    // has to be closed before the object goes.
    RemoveHandlers();
    answers_.Close();
}

void NotificationController::RemoveHandlers() {
    // Once removed, no service thread is in one of the handlers or will enter one.
    for (auto& remove : removers_) remove();
    // Emptied so that a second call does not remove the same registrations again.
    removers_.clear();
}

// ---- starting the push service ------------------------------------------------------------------------

void NotificationController::initOneSignalLocally() {
    Log("---------- initOneSignalLocally OneSignalAppID=", OneSignalAppID);
    if (!sdk::Services::Push()) {
        Log("---------- initOneSignalLocally: no push service on this device");  // the game does without
        return;
    }
    // An id from outside wins over the built-in one, so it has to be in place before this call.
    // With it the category is not needed, and a missing ad manager does not matter.
    if (!OneSignalAppID.empty()) {
        Log("----- init onesignal with external values");
        initOneSignalWithDisID(OneSignalAppID, GoogleProjectID);
        return;
    }
    if (!AdManager::instance) {
        LogError("---------- initOneSignalLocally: no ad manager to give the game's category; the push service is not started");
        return;
    }
    // The enumerator's number is what CategoryKey switches on, so renumbering the categories would
    // pick another category's id.
    const int category = static_cast<int>(AdManager::instance->Game_Category);
    const std::string appId = BuiltInAppId(category);
    // Empty for an unknown category or an empty setting. pushStarted_ is still false here, so a
    // later call can try again.
    if (appId.empty()) {
        LogError("---------- initOneSignalLocally: no built-in app id for the category ", category,
                 "; the push service is not started");
        return;
    }
    initOneSignalWithDisID(appId, GoogleProjectID);
}

void NotificationController::initOneSignalWithDisID(const std::string& appID, const std::string& googleId) {
    (void)googleId;  // the sender project is not the push service's business here
    Log("-------- initOneSignalWithDisID");
    sdk::PushService* push = sdk::Services::Push();
    if (!push) {
        Log("-------- initOneSignalWithDisID: no push service on this device");
        return;
    }
    if (pushStarted_) {
        // A second start would register the handlers twice, and an opened notification would pay twice.
        LogError("-------- initOneSignalWithDisID: the push service is started already in this run");
        return;
    }
    // Set before the service is touched and not reset afterwards, not even when the handlers are
    // removed: one start for the life of this object.
    pushStarted_ = true;
    push->BeginStart(appID);
    // The received and opened handlers are added between BeginStart and FinishStart, so they are
    // in place when the start completes. The observers of later changes can follow it.
    const auto received = push->NotificationReceived.Add(answers_.Relay(&NotificationController::HandleNotificationReceived));
    const auto opened = push->NotificationOpened.Add(answers_.Relay(&NotificationController::HandleNotificationOpened));
    push->FinishStart();
    push->SetDisplayInFront(sdk::PushDisplay::Notification);
    const auto permission = push->PermissionChanged.Add(answers_.Relay(&NotificationController::OneSignal_permissionObserver));
    const auto subscription =
        push->SubscriptionChanged.Add(answers_.Relay(&NotificationController::OneSignal_subscriptionObserver));
    const auto email =
        push->EmailSubscriptionChanged.Add(answers_.Relay(&NotificationController::OneSignal_emailSubscriptionObserver));
    // One closure undoes all five registrations. It holds the service by plain pointer, so the
    // service has to outlive this controller.
    removers_.push_back([push, received, opened, permission, subscription, email] {
        push->NotificationReceived.Remove(received);
        push->NotificationOpened.Remove(opened);
        push->PermissionChanged.Remove(permission);
        push->SubscriptionChanged.Remove(subscription);
        push->EmailSubscriptionChanged.Remove(email);
    });
    const sdk::PushState state = push->CurrentState();
    Log("pushState.subscriptionStatus.subscribed : ", state.subscription.subscribed);
    Log("pushState.subscriptionStatus.userId : ", state.subscription.userId);
    // Comes last because the schedule asks the service for its ids, which needs the start above.
    GetTimeNSetNotification();
}

// ---- the schedule -------------------------------------------------------------------------------------

void NotificationController::StoreNotificationTime(LocalTime t) {
    // The key holds a due time after a successful post and a base time otherwise. Decide does not
    // tell them apart: it only asks how far the time lies from now.
    Prefs::SetString(kNotificationTime, General(t));
}

void NotificationController::GetTimeNSetNotification() {
    // Decide divides by `duration` and takes a remainder by it, so zero and negative values stop
    // here, before a key or field is changed.
    if (duration <= 0) {
        LogError("--------------- GetTimeNSetNotifications: duration ", duration, " is not a number of hours; nothing is scheduled");
        return;
    }
    // Read once, so that base time and current time agree exactly and OnIds gets a whole
    // `duration` between them on a first visit.
    const LocalTime now = LocalNow();
    // The key's presence is what counts; its text is not read. It is written before the service
    // answers, so a run that ends early is not taken for a first visit again.
    if (!Prefs::HasKey(kFirstTime)) {
        Log("--------------- GetTimeNSetNotifications for firstTime");
        Prefs::SetString(kFirstTime, "false");
        NoOfNotificationsToSet = TotalNotivationsCount;
        lasttime = now;
        currentTime = now;
        SetNotification(NoOfNotificationsToSet);
        // Correct whichever comes first: if the post has been answered by now, lasttime is already
        // the new due time. If no answer comes, the visit's own time stays saved, and the next
        // start finds it passed and requests.
        StoreNotificationTime(lasttime);  // the push service's answer overwrites it
        return;
    }
    currentTime = now;
    const std::string text = Prefs::GetString(kNotificationTime);
    const auto saved = sdk::ParseGeneral(text);
    if (!saved) {
        // Nothing is requested in this run. The base time is written in its place, or the game would
        // never schedule again: the next start finds it passed and requests.
        LogError("--------GetNSetNotifications NotificationTime \"", text,
                 "\" is not a date and time; nothing is scheduled in this run");
        StoreNotificationTime(now);
        return;
    }
    // The first visit was handled above, so a saved time is always passed and FirstTime does not
    // come back from here.
    const auto d = notifications::Decide(LocalTime(*saved), now, duration, TotalNotivationsCount);
    Log("--------GetNSetNotifications diff=", notifications::FormatSpan(LocalTime(*saved) - currentTime.get()),
        "::hours=", d.hours);
    lasttime = d.lasttime;
    using Kind = notifications::Decision::Kind;
    // The pending notification stays with the service and its due time stays saved; nothing is
    // requested twice.
    if (d.kind == Kind::Pending) return;
    if (d.kind == Kind::SetBack) {
        Log("extraTime=", d.extraTime);
        Log("Notification setCount 22222=", d.count);
    }
    NoOfNotificationsToSet = d.count;
    // The count is not tested before the request. With a total of 1, SetBack gives 0 and one
    // notification is still requested; the count only decides in OnPosted whether another follows.
    SetNotification(NoOfNotificationsToSet);
}

void NotificationController::SetNotification(int NotificationsCount) {
    sdk::PushService* push = sdk::Services::Push();
    if (!push) {
        Log("SetNotification: no push service on this device");
        return;
    }
    // The count travels by value through RequestIds, OnIds, Post and OnPosted, which calls back
    // here with one less. Each request waits for the previous answer, so the steps of a chain can
    // share lasttime, nextTime and NotificationIndex.
    push->RequestIds(answers_.Relay([this, NotificationsCount](const std::string& userId, const std::string& token) {
        OnIds(NotificationsCount, userId, token);
    }));
}

void NotificationController::OnIds(int NotificationsCount, const std::string& userId, const std::string& pushToken) {
    // Ends the chain without touching the saved time, so the next start decides from the same
    // value.
    if (pushToken.empty()) {
        Log("Error Device not recognised");
        return;
    }
    // Counted from the base time, not from now: a base of Monday 10:00 and 48 hours give Wednesday
    // 10:00. Later in a chain, OnPosted has moved the base to the previous due time.
    nextTime = lasttime.get() + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::hours{duration});
    const double hoursAhead = notifications::HoursBetween(currentTime, nextTime);
    Log("SetNotification nextTime=", General(nextTime), ":::tm=", hoursAhead);
    // Read from the saved key at each request, so the rotation goes on where the last accepted
    // post left it, also across runs.
    NotificationIndex = Prefs::GetInt(kLastUsedNotificationID, 0);

    // Has to come before the index check: with no texts, falling back to index 0 would still read
    // past the end.
    if (LocalNotifications.empty() || RewardTypeList.empty()) {
        LogError("SetNotification: no notification texts or reward kinds; nothing is posted");
        return;
    }
    if (NotificationIndex < 0 || NotificationIndex >= static_cast<int>(LocalNotifications.size())) {
        // A saved index from a longer list of texts: start the rotation again.
        LogError("SetNotification: the saved text index ", NotificationIndex, " is past the ",
                 LocalNotifications.size(), " texts; using the first");
        NotificationIndex = 0;
    }
    const auto i = static_cast<std::size_t>(NotificationIndex);
    // The three lists run in parallel by text index, and a gap in one of them ends the request
    // instead of reading past it.
    if (i >= RewardTypeList.size()) {
        LogError("SetNotification: no reward kind for text ", NotificationIndex, "; nothing is posted");
        return;
    }
    // Left empty for a text without coins; BuildRequest then adds no "data" to the request.
    std::optional<int> coins;
    if (RewardTypeList[i] == RewardType::Coins) {
        // Amounts are looked up by text index, not by counting coin texts: kinds {None, Coins}
        // need the amount in RewardCoins[1], with a filler before it.
        if (i >= RewardCoins.size()) {
            LogError("SetNotification: no coin amount for text ", NotificationIndex, "; nothing is posted");
            return;
        }
        coins = RewardCoins[i];
    }
    // The local span is added to the universal clock: 48 hours from 08:00:00.7 give 08:00:00 two
    // days later. The fraction is dropped because the pattern sent has whole seconds.
    const auto dueUtc = std::chrono::floor<std::chrono::seconds>(
        UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(Hours(hoursAhead)));
    const sdk::PushRequest request =
        notifications::BuildRequest(LocalNotifications[i], userId, sdk::FormatUniversalFull(dueUtc), coins);
    // Looked up again because this runs as a later answer, when the service seen by
    // SetNotification may be gone.
    sdk::PushService* push = sdk::Services::Push();
    if (!push) return;
    push->Post(request, answers_.Relay([this, NotificationsCount](const sdk::PushMap&) { OnPosted(NotificationsCount); }),
               answers_.Relay([this](const sdk::PushMap&) { OnPostFailed(); }));
}

void NotificationController::OnPosted(int NotificationsCount) {
    // The text moves on only after an accepted post, so one that failed is tried again.
    GoToNextNotification();
    // The due time just accepted becomes the base of the next request, or the time saved when the
    // chain ends.
    lasttime = nextTime;
    --NotificationsCount;
    Log("Notification Posted Successful NotificationCount=", NotificationsCount);
    // Starting from 3 with 48 hours, the posts fall 48, 96 and 144 hours after the first base. A
    // start from 1 or 0 saves after a single post.
    if (NotificationsCount > 0) {
        SetNotification(NotificationsCount);  // the next falls `duration` hours after this one
    } else {
        StoreNotificationTime(lasttime);
    }
}

void NotificationController::OnPostFailed() {
    Log("Notification Falied to post");
    // When earlier posts of the chain were accepted, lasttime is the due time of the last of them,
    // so that one still counts as scheduled.
    StoreNotificationTime(lasttime);  // the base time: the next start requests again
}

void NotificationController::GoToNextNotification() {
    ++NotificationIndex;
    // With three texts, 2 steps to 3 and wraps to 0; with none, the index stays 0. The caller has
    // to have set NotificationIndex to the text just posted.
    if (NotificationIndex < 0 || NotificationIndex >= static_cast<int>(LocalNotifications.size()))
        NotificationIndex = 0;
    Prefs::SetInt(kLastUsedNotificationID, NotificationIndex);
}

void NotificationController::sendTestNotification(int TimeValue) {
    sdk::PushService* push = sdk::Services::Push();
    if (!push) return;
    // TimeValue is in seconds. The test leaves the base and saved times alone, so the real
    // schedule does not move, but it shares the text rotation and advances it.
    push->RequestIds(answers_.Relay([this, TimeValue](const std::string& userId, const std::string& token) {
        sdk::PushService* p = sdk::Services::Push();
        if (!p) return;
        if (token.empty()) {
            Log("Error Device not recognised");
            return;
        }
        const int index = Prefs::GetInt(kLastUsedNotificationID, 0);
        // An index outside either list is refused here, not reset to the first text as in OnIds.
        if (index < 0 || index >= static_cast<int>(LocalNotifications.size()) ||
            index >= static_cast<int>(RewardTypeList.size())) {
            LogError("sendTestNotification: no text ", index, "; nothing is posted");
            return;
        }
        const auto i = static_cast<std::size_t>(index);
        std::optional<int> coins;
        // A coin text without an amount is still posted, just without the "coins" data.
        if (RewardTypeList[i] == RewardType::Coins && i < RewardCoins.size()) coins = RewardCoins[i];
        const auto due = std::chrono::floor<std::chrono::seconds>(UtcNow()) + std::chrono::seconds{TimeValue};
        // GoToNextNotification steps on from this field, so it has to hold the posted index before
        // the answer arrives.
        NotificationIndex = index;
        p->Post(notifications::BuildRequest(LocalNotifications[i], userId, sdk::FormatUniversalFull(due), coins),
                answers_.Relay([this](const sdk::PushMap&) { GoToNextNotification(); }),
                answers_.Relay([](const sdk::PushMap&) { Log("Notification Falied to post"); }));
    }));
}

// ---- what the push service reports ----------------------------------------------------------------------

void NotificationController::HandleNotificationOpened(const sdk::PushOpened& result) {
    const sdk::PushNotification& n = result.notification;
    Log("[HandleNotificationOpened] body=", n.body);
    if (n.additionalData) {
        Log("[HandleNotificationOpened] Additional Data=", DataText(*n.additionalData));
        // Data without "coins" is no error: nothing is credited and the tray is cleared below.
        auto it = n.additionalData->find("coins");
        if (it != n.additionalData->end()) {
            const std::string& value = it->second;
            Log("coinsValue=", value);
            int coins = 0;
            const char* end = value.data() + value.size();
            auto parsed = std::from_chars(value.data(), end, coins);
            // The whole text has to be the number. "50" passes; "50x" stops at the x, and a value
            // too large for an int reports a range error, so both are refused.
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
                LogError("[HandleNotificationOpened] coins \"", value, "\" is not a whole number; no coins");
                return;  // the tray is left as it is
            }
            // The data arrives from outside: a notification is a gift, it never takes coins away.
            if (coins <= 0) {
                LogError("[HandleNotificationOpened] coins \"", value, "\" is not a reward; no coins");
                return;
            }
            if (CallbacksController::instance) {
                CallbacksController::instance->AddCoins(coins, AdManager::RewardDescType::WatchVideo,
                                                        AdManager::RewardType::Coins);
            } else {
                LogError("[HandleNotificationOpened] no reward flow to credit the coins");
            }
            Log("coins=", coins);
        }
    } else {
        Log("[HandleNotificationOpened] Additional Data == null");
    }
    // Reached with or without coins; only the two refusals above return before it.
    if (sdk::PushService* push = sdk::Services::Push()) push->ClearTray();
}

// Only logs. Coins are credited on opening alone, so a notification that is received and then
// opened pays once.
void NotificationController::HandleNotificationReceived(const sdk::PushNotification& notification) {
    Log("[HandleNotificationReceived] body=", notification.body, " displayType=", notification.displayType);
    if (notification.additionalData)
        Log("[HandleNotificationReceived] Additional Data=", DataText(*notification.additionalData));
    else
        Log("[HandleNotificationReceived] Additional Data == null");
}

// Like the other observers, static and log-only: no controller state changes here.
void NotificationController::OneSignal_permissionObserver(const sdk::PushChange<sdk::PushPermission>& c) {
    Log("PERMISSION stateChanges.from.status: ", c.from.granted, ", hasPrompted: ", c.from.hasPrompted);
    Log("PERMISSION stateChanges.to.status: ", c.to.granted, ", hasPrompted: ", c.to.hasPrompted);
}

// Does not restart a request chain that ended on an empty token.
void NotificationController::OneSignal_subscriptionObserver(const sdk::PushChange<sdk::PushSubscription>& c) {
    Log("SUBSCRIPTION stateChanges.from.userId: ", c.from.userId, ", subscribed: ", c.from.subscribed);
    Log("SUBSCRIPTION stateChanges.to.userId: ", c.to.userId, ", subscribed: ", c.to.subscribed);
}

void NotificationController::OneSignal_emailSubscriptionObserver(const sdk::PushChange<sdk::PushEmailSubscription>& c) {
    Log("EMAIL stateChanges.from.emailUserId: ", c.from.emailUserId, ", emailAddress: ", c.from.emailAddress);
    Log("EMAIL stateChanges.to.emailUserId: ", c.to.emailUserId, ", emailAddress: ", c.to.emailAddress);
}

}  // namespace dh
