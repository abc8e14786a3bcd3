// Date texts: written and read with the proleptic Gregorian calendar of <chrono>.
#include "platform/sdk/DateText.h"

#include <array>
#include <cstdio>

namespace dh::sdk {

namespace {

using namespace std::chrono;

// The order follows `weekday::c_encoding()`, Sunday at 0: FormatUniversalFull indexes with it and
// ParseUniversalFull compares the found index against it.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
// Indexed from 0 while <chrono> counts months from 1, so writing subtracts one and reading adds
// one.
constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};

struct Fields {
    int year, month, day, hour, minute, second;
    unsigned weekday;  // 0 Sunday
};

// The first and last second that a four-digit year can write.
constexpr sys_days kFirstDay = sys_days(year{1} / January / 1);
constexpr sys_days kLastDay = sys_days(year{9999} / December / 31);

// Clamping comes first because the texts have room for exactly four year digits; a time past year
// 9999 becomes its last second, 12/31/9999 23:59:59.
Fields Split(sys_seconds t) {
    const sys_seconds lo = kFirstDay;
    const sys_seconds hi = sys_seconds(kLastDay) + hours{23} + minutes{59} + seconds{59};
    if (t < lo) t = lo;
    if (t > hi) t = hi;
    // `floor` rounds towards the past, which keeps the time of day non-negative before 1970: one
    // second before the epoch gives day -1 and 86399 s, so 23:59:59. Truncation would give day 0
    // and -1 s.
    const sys_days day = floor<days>(t);
    const year_month_day ymd(day);
    const hh_mm_ss<seconds> hms(t - day);
    return {static_cast<int>(ymd.year()),         static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
            weekday(day).c_encoding()};
}

// Reads exactly `width` decimal digits at `pos`.
bool Digits(std::string_view s, std::size_t& pos, int width, int& out) {
    // Checked before any character is read, since the indexing below has no bounds check. On
    // failure `pos` and `out` stay as they were.
    if (pos + static_cast<std::size_t>(width) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < width; ++i) {
        const char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(width);
    out = v;
    return true;
}

bool Literal(std::string_view s, std::size_t& pos, std::string_view lit) {
    // `substr` shortens a piece that runs past the end, so a text that stops early just compares
    // unequal. It would throw for `pos` beyond the end, but `pos` moves only over characters
    // already matched.
    if (s.substr(pos, lit.size()) != lit) return false;
    pos += lit.size();
    return true;
}

// One of `names` at `pos`; its index in `out`.
template <std::size_t N>
bool Name(std::string_view s, std::size_t& pos, const std::array<std::string_view, N>& names, int& out) {
    // The first match wins, which is enough because no weekday or month name begins another. Case
    // must match too.
    for (std::size_t i = 0; i < N; ++i) {
        if (s.substr(pos, names[i].size()) == names[i]) {
            pos += names[i].size();
            out = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The time of valid fields; nothing for a date that does not exist or a time of day out of range.
std::optional<sys_seconds> Join(int y, int mo, int d, int h, int mi, int se) {
    // No check for negatives is needed, as the fields come from `Digits`. Year 0000 has four
    // digits but is refused here, and so is a leap second such as 23:59:60.
    if (y < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Must precede the conversion to `sys_days`, which would carry an impossible day into the next
    // month: 02/29/2025 would turn into 1 March.
    if (!ymd.ok()) return std::nullopt;
    return sys_seconds(sys_days(ymd)) + hours{h} + minutes{mi} + seconds{se};
}

// "HH:mm:ss"
bool TimeOfDay(std::string_view s, std::size_t& pos, int& h, int& mi, int& se) {
    // `&&` runs the steps left to right, each starting where the last one left `pos`. After a
    // failure some outputs may be set and others not.
    return Digits(s, pos, 2, h) && Literal(s, pos, ":") && Digits(s, pos, 2, mi) && Literal(s, pos, ":") &&
           Digits(s, pos, 2, se);
}

}  // namespace

std::string FormatGeneral(LocalSeconds t) {
    // Only relabels the count of seconds so that `Split` can serve both clocks; no zone offset is
    // applied.
    const Fields f = Split(sys_seconds(t.time_since_epoch()));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, f.year, f.hour, f.minute,
                  f.second);
    return buf;
}

std::optional<LocalSeconds> ParseGeneral(std::string_view s) {
    std::size_t pos = 0;
    // Left unset, and read only once the whole chain below has succeeded. Its last test, `pos ==
    // s.size()`, refuses trailing text.
    int mo, d, y, h, mi, se;
    if (!(Digits(s, pos, 2, mo) && Literal(s, pos, "/") && Digits(s, pos, 2, d) && Literal(s, pos, "/") &&
          Digits(s, pos, 4, y) && Literal(s, pos, " ") && TimeOfDay(s, pos, h, mi, se) && pos == s.size()))
        return std::nullopt;
    const auto t = Join(y, mo, d, h, mi, se);
    if (!t) return std::nullopt;
    return LocalSeconds(t->time_since_epoch());
}

std::string FormatUniversalFull(UtcSeconds t) {
    const Fields f = Split(t);
    char buf[80];
    // The names are string views, which don't promise a terminating zero, so `%s` gets temporary
    // strings that live until the call ends. The longest text, with Wednesday and September, has
    // 37 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", std::string(kWeekdays[f.weekday]).c_str(),
                  f.day, std::string(kMonths[static_cast<std::size_t>(f.month - 1)]).c_str(), f.year, f.hour,
                  f.minute, f.second);
    return buf;
}

std::optional<UtcSeconds> ParseUniversalFull(std::string_view s) {
    std::size_t pos = 0;
    int wd, d, mo, y, h, mi, se;
    if (!(Name(s, pos, kWeekdays, wd) && Literal(s, pos, ", ") && Digits(s, pos, 2, d) && Literal(s, pos, " ") &&
          Name(s, pos, kMonths, mo) && Literal(s, pos, " ") && Digits(s, pos, 4, y) && Literal(s, pos, " ") &&
          TimeOfDay(s, pos, h, mi, se) && pos == s.size()))
        return std::nullopt;
    const auto t = Join(y, mo + 1, d, h, mi, se);
    // `t` is tested first, so it is never dereferenced empty. 23 December 2026 is a Wednesday (3);
    // the same date written with Thursday (4) gives nothing.
    if (!t || weekday(floor<days>(*t)).c_encoding() != static_cast<unsigned>(wd)) return std::nullopt;
    return *t;
}

std::optional<LocalSeconds> ParseIsoLocal(std::string_view s) {
    std::size_t pos = 0;
    int y, mo, d, h, mi, se;
    // The end test also refuses a zone suffix or fractions of a second: "2026-12-23T10:00:00Z"
    // leaves the Z unread and gives nothing.
    if (!(Digits(s, pos, 4, y) && Literal(s, pos, "-") && Digits(s, pos, 2, mo) && Literal(s, pos, "-") &&
          Digits(s, pos, 2, d) && Literal(s, pos, "T") && TimeOfDay(s, pos, h, mi, se) && pos == s.size()))
        return std::nullopt;
    const auto t = Join(y, mo, d, h, mi, se);
    if (!t) return std::nullopt;
    return LocalSeconds(t->time_since_epoch());
}

}  // namespace dh::sdk

