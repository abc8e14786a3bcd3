// The game's log: plain message lines at two levels. Where they go is the host's choice (a sink);
// tests and the headless runner replace the sink to capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Math.h"

namespace dh {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view message)>;

// Replaces the sink and returns the previous one. The default sink writes to standard error.
LogSink SetLogSink(LogSink sink);

void LogLine(LogLevel level, std::string_view message);

// Text of a value as the game's log lines print it: booleans as True / False, integers in plain
// decimal, floats in the shortest form that reads back the same.
std::string ToText(bool v);
std::string ToText(float v);
std::string ToText(double v);
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(const char* v) { return std::string(v); }
inline std::string ToText(char v) { return std::string(1, v); }
// "(1.5, 0, -2)"; a rotation prints its four parts.
std::string ToText(Vec3 v);
std::string ToText(Quat q);
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
std::string ToText(T v) {
    return std::to_string(v);
}

// Log("----Score::", score) joins the parts with ToText and writes one line.
template <typename... Parts>
void Log(const Parts&... parts) {
    std::string line;
    (line.append(ToText(parts)), ...);
    LogLine(LogLevel::Info, line);
}

template <typename... Parts>
void LogError(const Parts&... parts) {
    std::string line;
    (line.append(ToText(parts)), ...);
    LogLine(LogLevel::Error, line);
}

}  // namespace dh
