// Lines in the runner's language, numbers in the shortest text that reads back as the same value
// (floats as floats), so that the replay feeds the game bit for bit what the window fed it.
#include "app/desktop/SessionRecorder.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <system_error>
#include <vector>

#include "app/Program.h"
#include "app/headless/ScenarioRunner.h"
#include "app/headless/ScriptParser.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/sim/SimServices.h"

namespace dh::desktop {
namespace {

namespace fs = std::filesystem;

// Writes with std::to_chars, whose plain form gives the fewest digits that read back as the same
// value of the same type. The type matters: the float 0.1f comes out as "0.1", but widened to
// double first it would need many more digits. to_chars adds no terminating zero, so the string is
// cut at the pointer it returns.
template <typename T>
std::string Shortest(T v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Point(Vec2 p) { return Shortest(p.x) + " " + Shortest(p.y); }

// The device word that ends key and axis lines. Anything other than the keyboard or a controller
// is written as "pointer".
const char* DeviceName(InputDevice d) {
    switch (d) {
        case InputDevice::Keyboard: return "keyboard";
        case InputDevice::Controller: return "controller";
        default: return "pointer";
    }
}

const char* EndName(sdk::sim::VideoOutcome o) {
    switch (o) {
        case sdk::sim::VideoOutcome::Finish: return "finish";
        case sdk::sim::VideoOutcome::Skip: return "skip";
        default: return "close-early";
    }
}

// The host's own lines, which a replay without the window does not print.
bool HostLine(std::string_view message) { return message.starts_with("Desktop: ") || message.starts_with("Sound: "); }

// Splits the time into a calendar day and the time within it. Rounding down, not towards zero,
// keeps the remainder non-negative even before 1970. For example, 90061 seconds is one day and
// 3661 seconds, written 1970-01-02T01:01:01.
std::string Stamp(std::chrono::local_seconds t) {
    const auto days = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{std::chrono::local_days(days)};
    const std::chrono::hh_mm_ss hms{t - days};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return buf;
}

// Copies one level only, which is enough for a start folder: Start puts the saved files side by
// side in it. The first failure ends the copy and stays in `ec` for the caller's message; files
// copied before it remain.
bool CopyFolder(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::create_directories(to, ec);
    if (ec) return false;
    // An unreadable folder gives an empty loop with `ec` set, which the final return turns into
    // false.
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return !ec;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::Start(const fs::path& file, const fs::path& dataDir,
                                                        std::uint64_t seed, std::chrono::local_seconds deviceClock,
                                                        const std::string& settingsNote, std::string& error) {
    std::unique_ptr<SessionRecorder> r(new SessionRecorder());
    r->file_ = file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The saved game as the session begins, for the replay to begin from.
    const fs::path start = r->startFolder();
    // Clears what an earlier recording of the same name left, since a stale saved file would
    // otherwise become part of the state the replay begins from.
    fs::remove_all(start, ec);
    fs::create_directories(start, ec);
    for (const fs::path& f : Program::SavedGameFiles(dataDir)) {
        // Stops at the first failed copy, because the next successful one would clear `ec` and
        // hide the failure.
        if (ec) break;
        fs::copy_file(f, start / f.filename(), fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        error = "cannot copy the saved game to " + start.string() + ": " + ec.message();
        return nullptr;
    }
    // Binary mode keeps line ends as plain '\n' on every platform, and truncation replaces an
    // older recording of this name.
    r->script_.open(file, std::ios::binary | std::ios::trunc);
    r->log_.open(r->logFile(), std::ios::binary | std::ios::trunc);
    if (!r->script_ || !r->log_) {
        error = "cannot write the recording " + file.string() + " and its .log";
        return nullptr;
    }
    r->script_ << "# A desktop session of DinoHaul, recorded as it was played. It replays to the same log\n"
                  "# (" << file.filename().string() << ".log) with\n"
                  "#   dinohaul --headless --scenario " << file.filename().string() << " --data-dir EMPTY_FOLDER"
               << (settingsNote.empty() ? std::string() : " --settings " + settingsNote) << "\n";
    r->script_ << "seed " << seed << "\n";
    // Only the folder's name is written, not its path, so the recording and its start folder can
    // be moved together. CopyTo relies on this when it places them side by side elsewhere.
    r->script_ << "start-from " << headless::QuoteWord(start.filename().string()) << "\n";
    r->script_ << "device-clock " << Stamp(deviceClock) << "\n";
    r->script_.flush();
    // Start must run on the thread that runs the game, since OnLog takes the game clock only for
    // lines logged on this thread.
    r->mainThread_ = std::this_thread::get_id();
    // The sink holds a bare pointer to the recorder, so the destructor has to put the previous
    // sink back before the members go. Installed last, it finds the log file already open.
    r->previousSink_ = SetLogSink([raw = r.get()](LogLevel level, std::string_view m) { raw->OnLog(level, m); });
    return r;
}

fs::path SessionRecorder::NextInDataFolder(const fs::path& dataDir, int keep) {
    const fs::path folder = dataDir / "recordings";
    std::error_code ec;
    std::vector<fs::path> sessions;
    // A missing folder simply gives no sessions, so the first recording needs nothing prepared
    // here; Start makes the folder.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("session-") && name.ends_with(".scn")) sessions.push_back(entry.path());
    }
    std::sort(sessions.begin(), sessions.end());  // the names sort by their time
    // Room for the new one among the last `keep`.
    const std::size_t kept = keep > 1 ? static_cast<std::size_t>(keep - 1) : 0;
    // Removes from the oldest on. With seven sessions and `keep` 5, `kept` is 4 and indexes 0 to 2
    // go, leaving four and room for the new one. A `keep` of 1 or less removes them all.
    for (std::size_t i = 0; i + kept < sessions.size(); ++i) {
        fs::remove(sessions[i], ec);
        fs::remove(sessions[i].string() + ".log", ec);
        fs::remove_all(sessions[i].string() + ".start", ec);
    }
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "session-%Y%m%d-%H%M%S", &local);
    fs::path next = folder / (std::string(name) + ".scn");
    // Two sessions begun in the same second would share a name, so the later one gets "-2", then
    // "-3", until the name is free.
    for (int n = 2; fs::exists(next, ec); ++n) next = folder / (std::string(name) + "-" + std::to_string(n) + ".scn");
    return next;
}

// The watches go first, as they call back into this object, then the last counted frames are
// written. The log sink is handed back while the log file is still open. An attached program must
// still exist at this point, because Attach calls into it to let go.
SessionRecorder::~SessionRecorder() {
    Attach(nullptr);
    FlushFrames();
    script_.flush();
    SetLogSink(std::move(previousSink_));
}

void SessionRecorder::Attach(Program* program) {
    // Lets go of the old program before taking the new one, so at most one program reports here.
    // Attaching the same program again is how a new runtime gets its watch.
    if (program_ && program_->runtime()) program_->runtime()->input().SetFeedWatch(nullptr);
    if (program_) program_->services().SetHostWatch(nullptr);
    program_ = program;
    if (!program) return;
    // Without a runtime there is no input to watch yet; the services are watched all the same, and
    // a later Attach adds the input.
    if (Runtime* rt = program->runtime()) rt->input().SetFeedWatch([this](const InputFeed& f) { Feed(f); });
    program->services().SetHostWatch([this](const sdk::sim::HostAction& a) {
        using Kind = sdk::sim::HostAction::Kind;
        // What the host did at the services becomes script lines. Each goes through Write, so it
        // lands after the frames already run.
        switch (a.kind) {
            case Kind::EndFullScreen: Write(std::string("host end-ad ") + EndName(a.outcome)); break;
            case Kind::AnswerSignIn: Write(std::string("host signin ") + (a.accept ? "accept" : "cancel")); break;
            case Kind::CloseScreen: Write("gs close"); break;
            case Kind::OpenNotification: Write("host open-notification " + std::to_string(a.id)); break;
        }
    });
}

void SessionRecorder::Line(const std::string& line) { Write(line); }

void SessionRecorder::Frame(double seconds) {
    // Compared exactly, since even a tiny difference in frame time would change the replay.
    // Waiting frames are written first, or they would replay at the new length. Two frames at 1/60
    // followed by one at 0.02 give "frames 2" and "frame-time 0.02", with one frame left waiting.
    if (seconds != frameSeconds_) {
        FlushFrames();
        script_ << "frame-time " << Shortest(seconds) << '\n';
        frameSeconds_ = seconds;
    }
    ++framesPending_;
    // A long run of equal frames waits to be written as one line; a crash loses none of it either way
    // but the last second's.
    if (framesPending_ >= 60) FlushFrames();
}

void SessionRecorder::FlushFrames() {
    // Nothing is written for a count of zero, so callers can flush without checking first.
    if (framesPending_ == 0) return;
    script_ << "frames " << framesPending_ << '\n';
    framesPending_ = 0;
    script_.flush();
}

// Writing the waiting frames first keeps the script in the order of play: an input that arrives
// after three frames follows "frames 3" and precedes the frame it goes into.
void SessionRecorder::Write(const std::string& line) {
    FlushFrames();
    script_ << line << '\n';
    script_.flush();
}

void SessionRecorder::Feed(const InputFeed& f) {
    using Kind = InputFeed::Kind;
    // One script line for each kind of input, carrying only the values that kind uses; a touch's
    // end, for instance, has an id but no position.
    switch (f.kind) {
        case Kind::Back: Write("feed back"); break;
        case Kind::Scroll: Write("feed scroll " + Shortest(f.x)); break;
        case Kind::TouchBegin: Write("feed touch-begin " + std::to_string(f.id) + " " + Point(f.position)); break;
        case Kind::TouchMove: Write("feed touch-move " + std::to_string(f.id) + " " + Point(f.position)); break;
        case Kind::TouchEnd: Write("feed touch-end " + std::to_string(f.id)); break;
        case Kind::PrimaryPointer:
            Write(std::string("feed pointer ") + (f.held ? "held " : "free ") + Point(f.position));
            break;
        case Kind::PointerAxes:
            // The host sets them every frame; the state keeps them until changed, so a repeat says nothing.
            if (f.x == axisX_ && f.y == axisY_) break;
            axisX_ = f.x;
            axisY_ = f.y;
            Write("feed axes " + Shortest(f.x) + " " + Shortest(f.y));
            break;
        case Kind::Key:
            Write("feed key " + headless::QuoteWord(f.name) + (f.held ? " down " : " up ") + DeviceName(f.device));
            break;
        case Kind::Axis:
            Write("feed axis " + headless::QuoteWord(f.name) + " " + Shortest(f.x) + " " + DeviceName(f.device));
            break;
    }
}

// May run on any thread that logs. The earlier sink gets every line, the host's own included; only
// the recorded log leaves those out.
void SessionRecorder::OnLog(LogLevel level, std::string_view message) {
    if (previousSink_) previousSink_(level, message);
    if (HostLine(message)) return;
    // Stamped as the runner stamps its output: the game clock, on the main thread only.
    double clock = 0;
    // The thread is tested first so that other threads never read `program_` or its runtime; their
    // lines are stamped 0.
    if (std::this_thread::get_id() == mainThread_ && program_ && program_->runtime())
        clock = program_->runtime()->clock().time;
    // Keeps entries from different threads whole, and keeps them out of the flush in CopyTo.
    std::lock_guard lock(logMutex_);
    headless::WriteLogEntry(log_, level, message, clock);
    log_.flush();
}

// Recording goes on after the copy. Both streams are flushed first, because the copies are made
// from the files on disk and would miss anything still buffered.
bool SessionRecorder::CopyTo(const fs::path& folder, std::string& error) {
    FlushFrames();
    script_.flush();
    {
        std::lock_guard lock(logMutex_);
        log_.flush();
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = file_.filename().string();
    // Each step runs only if the ones before it succeeded, so `ec` still holds the first failure
    // when the message is made.
    if (!ec) fs::copy_file(file_, folder / name, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::copy_file(logFile(), folder / (name + ".log"), fs::copy_options::overwrite_existing, ec);
    if (!ec) CopyFolder(startFolder(), folder / (name + ".start"), ec);
    if (ec) {
        error = "cannot copy the recording into " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace dh::desktop
