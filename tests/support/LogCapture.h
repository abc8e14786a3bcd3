// Log capture for tests: every line, or the error lines only, while the capture lives; the previous
// sink comes back when it goes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Log.h"

namespace dh::test {

class LogCapture {
public:
    LogCapture() {
        previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
            lines_.emplace_back(level, std::string(message));
        });
    }
    ~LogCapture() { SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : lines_)
            if (level == LogLevel::Error) out.push_back(text);
        return out;
    }

    // Whether a line containing `text` was logged since the start or the last Clear.
    bool Has(std::string_view text) const {
        for (const auto& line : lines_)
            if (line.second.find(text) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

// The error lines alone, as a plain list.
class ErrorCapture {
public:
    ErrorCapture() {
        previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) lines.emplace_back(message);
        });
    }
    ~ErrorCapture() { SetLogSink(std::move(previous_)); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> lines;

private:
    LogSink previous_;
};

}  // namespace dh::test
