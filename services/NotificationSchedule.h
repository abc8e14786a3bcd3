// The return-notification schedule's arithmetic, apart from the component that runs it: when to
// request how many notifications from which base time, given the saved due time and now, and the
// request dictionary of one notification.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/sdk/PushService.h"

namespace dh::notifications {

using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

struct Decision {
    enum class Kind {
        FirstTime,  // never scheduled: request `count` from now
        Pending,    // one is still due within a period: nothing
        Due,        // the saved time has passed: request `count` from now
        SetBack,    // the saved time lies more than a period ahead: request on its grid
    } kind;
    double hours = 0;      // from now to the saved time (positive while it lies ahead)
    int count = 0;         // NoOfNotificationsToSet
    LocalTime lasttime{};  // the base time the first due time is counted from
    long long extraTime = 0;  // SetBack only
};

// `saved`: the saved due time, or none when the game has never scheduled. `duration` hours, above 0.
Decision Decide(std::optional<LocalTime> saved, LocalTime now, int duration, int total);

// The whole number nearest to `hours`, ties going to the even one.
long long RoundHalfEven(double hours);

// Hours between two times, as a fraction.
double HoursBetween(LocalTime from, LocalTime to);

// The request of one notification: its text, this device's user id, the due time in the universal
// full pattern, and for a coin reward the "coins" data.
sdk::PushRequest BuildRequest(const std::string& text, const std::string& userId, const std::string& sendAfter,
                              std::optional<int> coins);

// A span of time as the log prints it: [-][d.]hh:mm:ss[.fffffff].
std::string FormatSpan(std::chrono::system_clock::duration span);

}  // namespace dh::notifications
