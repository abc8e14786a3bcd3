// The push-notification service as the game uses it: started with an app id, it tells the game this
// device's ids, takes notification requests (a dictionary of the service's own field names) for
// delivery at a later time, reports the notifications that arrive while the game is in front and
// those the player opens, and can clear the game's notifications from the system tray. Its answers
// and events come on the service's own threads.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/sdk/SdkEvent.h"

namespace dh::sdk {

using PushMap = std::map<std::string, std::string>;
// A value of a request: a text, a list of texts or a dictionary of texts.
using PushValue = std::variant<std::string, std::vector<std::string>, PushMap>;
using PushRequest = std::map<std::string, PushValue>;

struct PushNotification {
    std::string notificationId;
    std::string body;
    std::string displayType;              // how it was shown: "Notification" (the tray) or "InAppAlert"
    std::optional<PushMap> additionalData;  // none: it carries no data
};

struct PushOpened {
    PushNotification notification;
    std::string action = "Opened";
};

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
// How a notification that arrives while the game is in front is shown.
enum class PushDisplay { None, InAppAlert, Notification };

struct PushPermission {
    bool hasPrompted = false;
    bool granted = false;
};
struct PushSubscription {
    bool subscribed = false;
    std::string userId;
    std::string pushToken;
};
struct PushEmailSubscription {
    std::string emailUserId;
    std::string emailAddress;
};
template <typename T>
struct PushChange {
    T from;
    T to;
};
struct PushState {
    PushPermission permission;
    PushSubscription subscription;
    PushEmailSubscription email;
};

class PushService {
public:
    virtual ~PushService() = default;

    // The service's own log (in the log) and its on-screen alerts.
    virtual void SetLogLevel(PushLogLevel log, PushLogLevel alerts) = 0;
    // A start: Begin with the app id, add the handlers to the events below, then Finish. Notifications
    // the player opened before the start was finished are reported once it is.
    virtual void BeginStart(const std::string& appId) = 0;
    virtual void FinishStart() = 0;
    virtual void SetDisplayInFront(PushDisplay display) = 0;
    virtual PushState CurrentState() const = 0;
    // Asks for this device's user id and push token (empty when the device has none).
    using IdsAnswer = std::function<void(const std::string& userId, const std::string& pushToken)>;
    virtual void RequestIds(IdsAnswer answer) = 0;
    // Asks for one notification; exactly one of the answers comes, with the service's response.
    using PostAnswer = std::function<void(const PushMap& response)>;
    virtual void Post(const PushRequest& request, PostAnswer success, PostAnswer failure) = 0;
    // Removes this game's notifications from the system tray.
    virtual void ClearTray() = 0;

    Event<PushNotification> NotificationReceived;  // arrived while the game is in front
    Event<PushOpened> NotificationOpened;
    Event<PushChange<PushPermission>> PermissionChanged;
    Event<PushChange<PushSubscription>> SubscriptionChanged;
    Event<PushChange<PushEmailSubscription>> EmailSubscriptionChanged;
};

}  // namespace dh::sdk
