// The recording of a desktop session, as a scenario the headless runner replays to the same log:
// the game's seed, the device's clock, the saved game the session began with (copied beside the
// recording as FILE.start/), boot, the world as the desktop has it, then every input the window fed
// the game and everything the player did at the overlays, each before the frame it went into, and
// the real time of every frame. The game's log goes beside it as FILE.log, stamped as the runner
// stamps its output (the host's own lines, "Desktop: …" and "Sound: …", left out). Every frame is
// flushed, so a crash leaves a recording that replays up to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Log.h"

namespace dh {
class Program;
struct InputFeed;
}  // namespace dh

namespace dh::desktop {

class SessionRecorder {
public:
    // Starts recording into `file` (its folder made if missing): copies the saved game's files of
    // `dataDir`, writes the opening lines and takes over the log (passing every line on as well).
    // Before the program that the session plays is made, so that its first lines are in the log.
    // Null, with the reason, when the files cannot be written.
    static std::unique_ptr<SessionRecorder> Start(const std::filesystem::path& file,
                                                  const std::filesystem::path& dataDir, std::uint64_t seed,
                                                  std::chrono::local_seconds deviceClock,
                                                  const std::string& settingsNote, std::string& error);
    // Where the next session is recorded when no file is named: DATA/recordings/session-TIME.scn.
    // The oldest recordings past the last `keep` (their logs and saved games too) are removed.
    static std::filesystem::path NextInDataFolder(const std::filesystem::path& dataDir, int keep = 5);

    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // From now on hears the input the host feeds `program`'s game and what the host does at its
    // services (call again when its runtime changes; null lets go).
    void Attach(Program* program);
    // A line of the session that is neither input nor a frame (boot, the desktop's world, a
    // full-screen switch by the player).
    void Line(const std::string& line);
    // One frame of `seconds` of real time, about to run.
    void Frame(double seconds);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path logFile() const { return file_.string() + ".log"; }
    std::filesystem::path startFolder() const { return file_.string() + ".start"; }
    // A problem report: the recording so far, its saved game and its log copied side by side into
    // `folder` (made if missing). False, with the reason, when they cannot be.
    bool CopyTo(const std::filesystem::path& folder, std::string& error);

private:
    SessionRecorder() = default;
    void Write(const std::string& line);  // flushes the frames counted before it first
    void FlushFrames();
    void Feed(const InputFeed& feed);
    void OnLog(LogLevel level, std::string_view message);

    std::filesystem::path file_;
    std::ofstream script_;
    std::mutex logMutex_;
    std::ofstream log_;
    LogSink previousSink_;
    std::thread::id mainThread_;
    Program* program_ = nullptr;
    double frameSeconds_ = 1.0 / 60.0;  // the runner's until a frame-time line says otherwise
    long framesPending_ = 0;
    float axisX_ = 0, axisY_ = 0;  // the pointer axes as last written
};

}  // namespace dh::desktop
