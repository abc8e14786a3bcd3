// The date-and-time texts the game and the outside services exchange, to the second:
//
//   General   "12/23/2026 10:00:00"                      month/day/year, 24-hour time (a local time)
//   Universal "Wednesday, 23 December 2026 10:00:00"      weekday, day, month name, year, time; no zone
//
// A text is read back only in exactly the form written (two-digit fields, a four-digit year in
// 0001 … 9999, English names), so what was written reads back to the second; anything else does not
// parse. A time outside those years is written clamped to their ends.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dh::sdk {

using LocalSeconds = std::chrono::local_seconds;
using UtcSeconds = std::chrono::sys_seconds;

std::string FormatGeneral(LocalSeconds t);
std::optional<LocalSeconds> ParseGeneral(std::string_view text);

std::string FormatUniversalFull(UtcSeconds t);
// The weekday must be the date's own.
std::optional<UtcSeconds> ParseUniversalFull(std::string_view text);

// "2026-12-23T10:00:00", the form scripts give a time in.
std::optional<LocalSeconds> ParseIsoLocal(std::string_view text);

}  // namespace dh::sdk
