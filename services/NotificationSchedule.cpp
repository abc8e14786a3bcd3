// The schedule's arithmetic.
#include "services/NotificationSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dh::notifications {

namespace {
using Hours = std::chrono::duration<double, std::ratio<3600>>;

LocalTime PlusHours(LocalTime t, long long hours) {
    return t + std::chrono::hours{hours};
}
}  // namespace

// 72.5 gives 72 and 73.5 gives 74. Taking the floor first keeps the rest within 0 to 1 for
// negative hours too: -1.5 becomes -2 with rest 0.5, and stays -2.
long long RoundHalfEven(double hours) {
    const double floor = std::floor(hours);
    const double rest = hours - floor;
    auto whole = static_cast<long long>(floor);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

double HoursBetween(LocalTime from, LocalTime to) {
    return std::chrono::duration_cast<Hours>(to - from).count();
}

Decision Decide(std::optional<LocalTime> saved, LocalTime now, int duration, int total) {
    Decision d{};
    if (!saved) {
        d.kind = Decision::Kind::FirstTime;
        d.count = total;
        d.lasttime = now;
        return d;
    }
    d.hours = HoursBetween(now, *saved);
    d.lasttime = *saved;
    // With 48 hours, a saved time 20 or exactly 48 hours ahead is Pending; 0 or -3 is Due.
    if (d.hours / static_cast<double>(duration) <= 1) {
        if (d.hours > 0) {
            d.kind = Decision::Kind::Pending;
            return d;
        }
        d.kind = Decision::Kind::Due;
        d.count = total;
        d.lasttime = now;
        return d;
    }
    // The device's clock was set back: stay on the grid of the saved time.
    d.kind = Decision::Kind::SetBack;
    // Example with duration 48, total 1 and 100 hours: r is 100, m is 4, extraTime is 44.
    const long long r = RoundHalfEven(d.hours);
    const long long m = r % duration;  // takes the sign of r
    d.extraTime = m == 0 ? 0 : duration - m;
    // In that example (48 - 100) / 48 truncates to -1, which the clamp lifts to 0.
    const long long wanted = (static_cast<long long>(duration) * total - static_cast<long long>(std::trunc(d.hours))) /
                             duration;
    d.count = static_cast<int>(std::clamp<long long>(wanted, 0, total));
    // The example gives now + 48 - 44, a base 4 hours ahead. The first due time is then 52 hours
    // ahead, exactly one period before the saved one.
    d.lasttime = PlusHours(now, static_cast<long long>(duration) * (total - d.count) - d.extraTime);
    return d;
}

sdk::PushRequest BuildRequest(const std::string& text, const std::string& userId, const std::string& sendAfter,
                              std::optional<int> coins) {
    sdk::PushRequest request;
    // Sent as text, which HandleNotificationOpened parses back into a whole number.
    if (coins) request["data"] = sdk::PushMap{{"coins", std::to_string(*coins)}};
    request["contents"] = sdk::PushMap{{"en", text}};
    // The single id is what limits the notification to this device.
    request["include_player_ids"] = std::vector<std::string>{userId};
    request["send_after"] = sendAfter;
    return request;
}

std::string FormatSpan(std::chrono::system_clock::duration span) {
    using namespace std::chrono;
    const bool negative = span < decltype(span)::zero();
    // The sign is taken off before splitting, so no part comes out negative. Minus 1 day, 2 hours
    // and 0.5 seconds prints as "-1.02:00:00.5000000".
    const auto ticks = duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(negative ? -span : span).count();
    const long long totalSeconds = ticks / 10'000'000;
    const long long fraction = ticks % 10'000'000;
    const long long days = totalSeconds / 86400;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
    if (days) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%lld.", days);
    n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%02lld:%02lld:%02lld",
                       totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60);
    if (fraction) std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%07lld", fraction);
    return buf;
}

}  // namespace dh::notifications
