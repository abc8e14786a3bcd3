// The log's sink and the value-to-text rules of the game's log lines.
#include "platform/runtime/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <mutex>

namespace dh {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "ERROR " : "", static_cast<int>(message.size()),
                 message.data());
}

// The sink is swapped rarely (host start, tests) but lines may come from a worker thread of a
// platform service, so the swap and the call are guarded.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

template <typename F>
std::string ShortestFloat(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

void LogLine(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    Sink()(level, message);
}

std::string ToText(bool v) { return v ? "True" : "False"; }
std::string ToText(float v) { return ShortestFloat(v); }
std::string ToText(double v) { return ShortestFloat(v); }
namespace {
std::string Tuple(std::initializer_list<float> parts) {
    std::string out(1, '(');
    bool first = true;
    for (float p : parts) {
        if (!first) out.append(", ");
        out.append(ShortestFloat(p));
        first = false;
    }
    out.push_back(')');
    return out;
}
}  // namespace

std::string ToText(Vec3 v) { return Tuple({v.x, v.y, v.z}); }
std::string ToText(Quat q) { return Tuple({q.x, q.y, q.z, q.w}); }

}  // namespace dh
