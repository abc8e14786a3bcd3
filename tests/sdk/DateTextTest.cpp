// The date texts: the universal full pattern and the general form for a few dates, each read back to
// the second, and the texts that must not read.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sdk/DateText.h"

namespace dh::sdk {
namespace {

using namespace std::chrono;

// Builds an instant from calendar fields without checking them. An hour of 24, for instance, would
// carry into the next day, so callers must pass real dates and times.
UtcSeconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year{y} / month{mo} / day{d}) + hours{h} + minutes{mi} + seconds{s};
}

TEST(DateTextTest, UniversalFullPatternWritesAndReadsBack) {
    const struct {
        UtcSeconds t;
        const char* text;
    } cases[] = {
        {Utc(2026, 12, 23, 10, 0, 0), "Wednesday, 23 December 2026 10:00:00"},
        {Utc(2027, 3, 1, 7, 5, 9), "Monday, 01 March 2027 07:05:09"},
        {Utc(2028, 2, 29, 23, 59, 59), "Tuesday, 29 February 2028 23:59:59"},
        {Utc(1999, 12, 31, 0, 0, 0), "Friday, 31 December 1999 00:00:00"},
    };
    // Comparing both ways catches a mistake that formatting and parsing share. The cases cover a
    // leap day, the last second of a day, midnight, and single digits that must be padded, as in
    // 01 March 07:05:09.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUniversalFull(c.t), c.text);
        EXPECT_EQ(ParseUniversalFull(c.text), c.t) << c.text;
    }
}

TEST(DateTextTest, GeneralFormReadsBackToTheSecond) {
    // Reuses the same count of seconds as a local time, so the fields stay 09:03:07 and the test
    // machine's time zone plays no part.
    const auto t = local_seconds((Utc(2026, 12, 25, 9, 3, 7)).time_since_epoch());
    EXPECT_EQ(FormatGeneral(t), "12/25/2026 09:03:07");
    EXPECT_EQ(ParseGeneral(FormatGeneral(t)), t);
    EXPECT_EQ(ParseIsoLocal("2026-12-25T09:03:07"), t);
}

TEST(DateTextTest, TextsNotInTheFormDoNotRead) {
    // Among the faults here are a missing time, an unpadded hour, month 13, 30 February, hour 24,
    // a trailing space and digits outside ASCII.
    for (const char* text : {"", "12/25/2026", "12/25/2026 9:03:07", "13/01/2026 10:00:00", "02/30/2026 10:00:00",
                             "12/25/2026 24:00:00", "12/25/2026 10:00:00 ", "Friday, 25 December 2026 10:00:00 PM",
                             "١٢/25/2026 10:00:00"})
        EXPECT_FALSE(ParseGeneral(text)) << text;
    for (const char* text : {"Thursday, 23 December 2026 10:00:00",  // the 23rd is a Wednesday
                             "Wednesday, 23 Dec 2026 10:00:00", "Wednesday, 23 December 2026 10:00",
                             "wednesday, 23 December 2026 10:00:00"})
        EXPECT_FALSE(ParseUniversalFull(text)) << text;
}

}  // namespace
}  // namespace dh::sdk
