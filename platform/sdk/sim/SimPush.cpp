// The simulated push service.
#include "platform/sdk/sim/SimPush.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/runtime/Log.h"
#include "platform/sdk/DateText.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/sdk/sim/internal/LineFile.h"

namespace dh::sdk::sim {

namespace {
using State = StoredNotification::State;

// The simulated device's one push user id and token.
constexpr const char* kUserId = "6d1f0a52-93c4-4e7b-a8d0-2f5c7e91b364";
constexpr const char* kPushToken = "sim-push-token-6d1f0a52";

SimPush::Notification Public(const StoredNotification& n) {
    return {n.id, n.text, n.data, static_cast<double>(n.postedUtc), static_cast<double>(n.dueUtc)};
}

PushNotification Delivered(const StoredNotification& n, std::string displayType) {
    return {std::to_string(n.id), n.text, std::move(displayType), n.data};
}

// Null both when the key is missing and when its value has another type. The pointer leads into
// `request`, so it must not outlive it.
template <typename T>
const T* Field(const PushRequest& request, const std::string& key) {
    auto it = request.find(key);
    return it == request.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

SimPush::SimPush(SimServices& world) : world_(world) { state_.userId = kUserId; }

// Whole seconds by the device's clock, with the fraction cut off: at 99.9 this gives 99, so a
// notification due at 100 still waits.
std::int64_t SimPush::NowUtc() const {
    using namespace std::chrono;
    return duration_cast<seconds>(world_.device().UtcNow().time_since_epoch()).count();
}

void SimPush::SetDataFile(std::filesystem::path file) {
    file_ = std::move(file);
    // Reset first, so nothing of a previous file remains when the new one is missing or cannot be
    // parsed. Only a parsed file replaces this state, user id included.
    state_ = PushFile{};
    state_.userId = kUserId;
    std::string error;
    const auto bytes = internal::ReadFile(file_, error);
    if (!bytes) return;  // a first start: nothing kept yet
    auto parsed = error.empty() ? ParsePushFile(*bytes, error) : std::nullopt;
    if (!parsed) {
        internal::SetAside(file_, error);
        return;
    }
    state_ = std::move(*parsed);
}

void SimPush::Save() {
    if (file_.empty()) return;
    // Only the last few finished ones are kept, so the file does not grow for ever.
    constexpr std::size_t kDoneKept = 20;
    std::size_t done = static_cast<std::size_t>(std::count_if(
        state_.notifications.begin(), state_.notifications.end(), [](auto& n) { return n.state == State::Done; }));
    // Walks from the front, where the oldest posts are, and drops finished ones until 20 are left:
    // with 23 done the first three go. Waiting and tray entries are never dropped.
    std::erase_if(state_.notifications, [&](const StoredNotification& n) {
        if (n.state != State::Done || done <= kDoneKept) return false;
        --done;
        return true;
    });
    std::string error;
    // The notifications still live in memory for this run.
    if (!internal::WriteFileAtomically(file_, WritePushFile(state_), error))
        LogError("Simulated push service: ", error);
}

void SimPush::SetLogLevel(PushLogLevel log, PushLogLevel) { logLevel_ = log; }

void SimPush::BeginStart(const std::string& appId) {
    appId_ = appId;
    starting_ = true;
}

// Does nothing without a `BeginStart` before it, so a second call repeats no events. `started_`
// has to be set before the waiting opens are sent on, or `Deliver` would queue them once more.
void SimPush::FinishStart() {
    if (!starting_) return;
    starting_ = false;
    started_ = true;
    if (!everStarted_) {
        // The first start on this device: the service asks for permission and subscribes it. The
        // answer comes a moment later, at the simulation's next tick, as a real prompt's does: the
        // observers a game registers right after the start hear it, however quick the worker is.
        everStarted_ = true;
        // `everStarted_` is set by the time this runs, so `Subscription` gives the subscribed
        // state as the new value, against a default one as the old.
        world_.After(0, [this] {
            PushPermission before, after{true, true};
            world_.Deliver([this, before, after] { PermissionChanged.Raise(PushChange<PushPermission>{before, after}); });
            RaiseSubscriptionChange(PushSubscription{});
        });
    }
    for (PushOpened& opened : std::exchange(opensWaiting_, {})) Deliver(std::move(opened));
}

void SimPush::SetDisplayInFront(PushDisplay display) { display_ = display; }

// There is no subscription until the first finished start, whatever the token setting. `EndRun`
// keeps `everStarted_`, so a later run of the same object is subscribed from the beginning and
// raises no permission event.
PushSubscription SimPush::Subscription() const {
    if (!everStarted_) return {};
    return {hasToken_, state_.userId, hasToken_ ? kPushToken : ""};
}

PushState SimPush::CurrentState() const {
    PushState s;
    s.permission = {everStarted_, everStarted_};
    s.subscription = Subscription();
    return s;
}

void SimPush::RaiseSubscriptionChange(const PushSubscription& before) {
    const PushSubscription after = Subscription();
    world_.Deliver([this, before, after] { SubscriptionChanged.Raise(PushChange<PushSubscription>{before, after}); });
}

void SimPush::SetHasToken(bool hasToken) {
    if (hasToken == hasToken_) return;
    // Taken before the flag changes, since `Subscription` computes its result from that flag.
    const PushSubscription before = Subscription();
    hasToken_ = hasToken;
    if (started_) RaiseSubscriptionChange(before);
}

void SimPush::SetAcceptsPosts(bool accepts) { acceptsPosts_ = accepts; }

void SimPush::RequestIds(IdsAnswer answer) {
    if (!answer) return;
    // The ids are read now, not when the answer runs, so a token change in between does not alter
    // them.
    const std::string user = state_.userId;
    const std::string token = hasToken_ ? kPushToken : "";
    world_.Deliver([answer = std::move(answer), user, token] { answer(user, token); });
}

// Checks everything before taking an id, so a refused post leaves the stored state alone and uses
// up no number. An accepted one is appended, saved, answered and then offered to `Tick`. Both
// callbacks are optional.
void SimPush::Post(const PushRequest& request, PostAnswer success, PostAnswer failure) {
    auto refuse = [&](std::string why) {
        if (failure) world_.Deliver([failure, why] { failure(PushMap{{"errors", why}}); });
    };
    if (!started_) return refuse("the service is not started");
    if (world_.device().InternetReachability() == Reachability::NotReachable) return refuse("no network");
    if (!acceptsPosts_) return refuse("the service refused the notification");
    const PushMap* contents = Field<PushMap>(request, "contents");
    const auto* players = Field<std::vector<std::string>>(request, "include_player_ids");
    const std::string* sendAfter = Field<std::string>(request, "send_after");
    if (!contents || !contents->contains("en")) return refuse("no \"en\" contents");
    if (!players || players->size() != 1 || (*players)[0] != state_.userId)
        return refuse("the player ids are not this device's");
    std::optional<UtcSeconds> due;
    if (sendAfter) due = ParseUniversalFull(*sendAfter);
    if (sendAfter && !due) return refuse("send_after \"" + *sendAfter + "\" is not a time");
    std::optional<PushMap> data;
    // Asked separately, because `Field` gives null for a missing key and a wrong type alike, and
    // only the wrong type is refused.
    if (request.contains("data")) {
        const PushMap* d = Field<PushMap>(request, "data");
        if (!d) return refuse("\"data\" is not a dictionary");
        data = *d;
    }
    const std::int64_t now = NowUtc();
    StoredNotification n;
    n.id = state_.nextId++;
    n.postedUtc = now;
    // Without a time it is due now, so the `Tick` below moves it to the tray at once, as it does
    // for a time already past. With the clock at 1000, a due time of 900 goes straight in and 1060
    // waits.
    n.dueUtc = due ? due->time_since_epoch().count() : now;
    n.text = contents->at("en");
    n.data = std::move(data);
    const std::string id = std::to_string(n.id);
    state_.notifications.push_back(std::move(n));
    Save();
    if (success) world_.Deliver([success, id] { success(PushMap{{"id", id}, {"recipients", "1"}}); });
    Tick();  // one due at once goes to the tray now
}

void SimPush::ClearTray() {
    bool changed = false;
    for (auto& n : state_.notifications)
        if (n.state == State::InTray) {
            n.state = State::Done;
            changed = true;
        }
    if (changed) Save();
}

// A notification leaves Waiting only once, so its arrival is reported at most once. Without a
// started game it enters the tray unreported, and a later start does not make up for that.
void SimPush::Tick() {
    const std::int64_t now = NowUtc();
    bool changed = false;
    for (auto& n : state_.notifications) {
        if (n.state != State::Waiting || n.dueUtc > now) continue;
        n.state = State::InTray;
        changed = true;
        // While the game is in front it hears of the arrival; the system shows it as it was told to.
        if (started_) {
            PushNotification arrived =
                Delivered(n, display_ == PushDisplay::InAppAlert ? "InAppAlert" : "Notification");
            world_.Deliver([this, arrived] { NotificationReceived.Raise(arrived); });
        }
    }
    // Saved after the loop, because `Save` may erase entries from the vector being walked.
    if (changed) Save();
}

// Leaves out an entry that is due but not yet moved by `Tick`: with one due at 100 and the clock
// at 100, the count is 0.
int SimPush::Waiting() const {
    const std::int64_t now = NowUtc();
    return static_cast<int>(std::count_if(state_.notifications.begin(), state_.notifications.end(),
                                          [now](auto& n) { return n.state == State::Waiting && n.dueUtc > now; }));
}

// `Post` appends and `Save` drops finished entries from the front, so the last entry is the newest
// accepted, even when it is already Done.
std::optional<SimPush::Notification> SimPush::LastAccepted() const {
    if (state_.notifications.empty()) return std::nullopt;
    return Public(state_.notifications.back());
}

std::vector<SimPush::Notification> SimPush::Tray() const {
    std::vector<Notification> tray;
    for (const auto& n : state_.notifications)
        if (n.state == State::InTray) tray.push_back(Public(n));
    return tray;
}

bool SimPush::Open(std::int64_t id) {
    auto it = std::find_if(state_.notifications.begin(), state_.notifications.end(),
                           [id](auto& n) { return n.id == id && n.state == State::InTray; });
    if (it == state_.notifications.end()) return false;
    world_.TellHost({.kind = HostAction::Kind::OpenNotification, .id = id});
    it->state = State::Done;
    Save();
    Deliver({Delivered(*it, "Notification"), "Opened"});
    return true;
}

void SimPush::OpenWith(std::optional<PushMap> data) {
    PushOpened opened;
    opened.notification.displayType = "Notification";
    // Backwards, so the newest tray entry is taken. Its id and text are copied before `Save`,
    // which may move entries. With nothing in the tray the open is still reported, with the
    // caller's data.
    for (auto it = state_.notifications.rbegin(); it != state_.notifications.rend(); ++it) {
        if (it->state != State::InTray) continue;
        it->state = State::Done;
        opened.notification.notificationId = std::to_string(it->id);
        opened.notification.body = it->text;
        Save();
        break;
    }
    opened.notification.additionalData = std::move(data);
    Deliver(std::move(opened));
}

void SimPush::Deliver(PushOpened opened) {
    if (!started_) {
        opensWaiting_.push_back(std::move(opened));
        return;
    }
    world_.Deliver([this, opened = std::move(opened)] { NotificationOpened.Raise(opened); });
}

// Opens that come after this wait in `opensWaiting_` until the next start is finished.
void SimPush::EndRun() {
    started_ = false;
    starting_ = false;
    appId_.clear();
    display_ = PushDisplay::InAppAlert;
}

}  // namespace dh::sdk::sim
