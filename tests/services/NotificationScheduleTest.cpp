// The schedule decision over (saved due time, now), the rounding of the clock-set-back case, the
// request of a text with and without coins, and how a span prints.
#include <gtest/gtest.h>

#include "services/NotificationSchedule.h"

namespace dh::notifications {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using Kind = Decision::Kind;

// Midnight at the start of 23 December 2026, built straight from the day count so that no time
// zone shifts it. Each saved time in the table is an offset from this moment.
const LocalTime kNow = LocalTime(std::chrono::sys_days(std::chrono::year{2026} / 12 / 23).time_since_epoch());

TEST(NotificationScheduleTest, DecisionOverTheSavedTime) {
    const struct {
        const char* what;
        // A negative offset is a due time that has already passed: 38 h ahead is a request made 10
        // h ago, -2 h one made 50 h ago.
        std::optional<std::chrono::minutes> savedAhead;  // none: never scheduled
        Kind kind;
        int count;
        double dueAheadHours;  // when a request is made: its due time from now (lasttime + 48 h)
        // Nonzero only in set-back rows, where it is two periods less the rounded hours ahead: 96
        // - 60 = 36, and 50.5 h rounds to 50, giving 96 - 50 = 46.
        long long extraTime;
    } cases[] = {
        {"first start", std::nullopt, Kind::FirstTime, 1, 48, 0},
        {"10 h after an accepted request", hours{38}, Kind::Pending, 0, 0, 0},
        {"one period ahead exactly", hours{48}, Kind::Pending, 0, 0, 0},
        {"due this very moment", hours{0}, Kind::Due, 1, 48, 0},
        {"50 h after an accepted request", hours{-2}, Kind::Due, 1, 48, 0},
        {"clock set back: 60 h ahead", hours{60}, Kind::SetBack, 0, 60, 36},
        {"50.5 h ahead rounds to 50", minutes{50 * 60 + 30}, Kind::SetBack, 0, 50, 46},
        {"51.5 h ahead rounds to 52", minutes{51 * 60 + 30}, Kind::SetBack, 0, 52, 44},
        {"96 h ahead: due at the saved time", hours{96}, Kind::SetBack, 0, 96, 0},
    };
    for (const auto& c : cases) {
        std::optional<LocalTime> saved;
        if (c.savedAhead) saved = kNow + *c.savedAhead;
        const Decision d = Decide(saved, kNow, 48, 1);
        EXPECT_EQ(d.kind, c.kind) << c.what;
        EXPECT_EQ(d.count, c.count) << c.what;
        // A pending row makes no request, so its 0 in dueAheadHours is only a filler and lasttime
        // goes unchecked.
        if (c.kind != Kind::Pending) {
            // The 48 h added here must match the period passed to Decide. For the row 60 h ahead,
            // lasttime has to be 12 h after now.
            EXPECT_DOUBLE_EQ(HoursBetween(kNow, d.lasttime + hours{48}), c.dueAheadHours) << c.what;
        }
        EXPECT_EQ(d.extraTime, c.extraTime) << c.what;
    }
}

TEST(NotificationScheduleTest, TiesRoundToTheEvenHour) {
    const struct {
        double h;
        long long r;
    } cases[] = {{50.5, 50}, {51.5, 52}, {50.49, 50}, {50.51, 51}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {48, 48}};
    // Ties go to the even neighbour on both sides of zero, so -2.5 gives -2 while -3.5 gives -4.
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.h), c.r) << c.h;
}

TEST(NotificationScheduleTest, RequestCarriesCoinsOnlyForACoinsText) {
    const auto none = BuildRequest("Come back", "user-1", "Friday, 25 December 2026 10:00:00", std::nullopt);
    EXPECT_FALSE(none.contains("data"));
    EXPECT_EQ(std::get<sdk::PushMap>(none.at("contents")), (sdk::PushMap{{"en", "Come back"}}));
    EXPECT_EQ(std::get<std::vector<std::string>>(none.at("include_player_ids")), std::vector<std::string>{"user-1"});
    EXPECT_EQ(std::get<std::string>(none.at("send_after")), "Friday, 25 December 2026 10:00:00");
    // The exact size catches any extra key, such as an empty data entry.
    EXPECT_EQ(none.size(), 3u);

    const auto coins = BuildRequest("Free coins", "user-1", "Friday, 25 December 2026 10:00:00", 100);
    // The amount goes in as the number 100 but travels as text.
    EXPECT_EQ(std::get<sdk::PushMap>(coins.at("data")), (sdk::PushMap{{"coins", "100"}}));
    EXPECT_EQ(coins.size(), 4u);
}

TEST(NotificationScheduleTest, SpansPrintWithTheirSignDaysAndFraction) {
    using std::chrono::seconds;
    using std::chrono::milliseconds;
    EXPECT_EQ(FormatSpan(hours{38}), "1.14:00:00");
    // The sign stands once in front of the whole span, and the days part is absent below 24 h.
    EXPECT_EQ(FormatSpan(-hours{2} - seconds{1}), "-02:00:01");
    EXPECT_EQ(FormatSpan(hours{0}), "00:00:00");
    // A fraction prints with seven digits, so 250 ms becomes 2500000; whole seconds print none.
    EXPECT_EQ(FormatSpan(minutes{90} + milliseconds{250}), "01:30:00.2500000");
}

}  // namespace
}  // namespace dh::notifications
