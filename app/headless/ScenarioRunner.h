// The headless runner: plays a scenario script against the game with a fixed frame of 1/60 s of
// real time, prints every log line as "[12.345] message", and checks the script's expectations.
// Exit status: 0 when the script ran to its end, 1 on the first failed check, 2 on a bad script,
// 3 when it ran to its end but the game's progress did not all reach the store's file.
//
// Commands live in a table; each feature adds its own commands to it (see CoreCommands.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "app/headless/Invariants.h"
#include "app/headless/ScriptParser.h"
#include "platform/runtime/Log.h"

namespace dh {
class GameObject;
class PrefsStore;
}

namespace dh::headless {

class DocHostServer;

// The words of one command after its name, with typed access. Checked before the script runs.
class Args {
public:
    Args(std::vector<std::string> words) : words_(std::move(words)) {}
    std::size_t size() const { return words_.size(); }
    bool has(std::size_t i) const { return i < words_.size(); }
    const std::string& text(std::size_t i) const { return words_.at(i); }
    int integer(std::size_t i) const;
    double number(std::size_t i) const;
    // The words from i on, joined by single spaces.
    std::string rest(std::size_t from) const;

private:
    std::vector<std::string> words_;
};

// What a command's arguments must look like: a list of kinds, the optional ones last.
enum class ArgKind { Word, Int, Number, OptionalNumber, Rest };

struct Outcome {
    enum Kind { Ok, Failed, Error } kind = Ok;
    std::string message;
    static Outcome ok() { return {}; }
    static Outcome failed(std::string m) { return {Failed, std::move(m)}; }
    static Outcome error(std::string m) { return {Error, std::move(m)}; }
};

class Runner;

struct Command {
    std::string usage;  // "frames N"
    std::vector<ArgKind> args;
    // Further checks of the arguments before the script runs (ranges, choices); "" when fine.
    std::function<std::string(const Args&)> check;
    std::function<Outcome(Runner&, const Args&)> run;
};

// A number of seconds with three decimals ("12.345"), whatever its size.
std::string ThreeDecimals(double seconds);
// A log entry as the runner prints it: "[12.345] text" (or "[12.345] ERROR text"), one line per
// line of the message, each with the stamp of `clock` (the game clock). A recorder of a session
// writes its log the same way, so that a replay's output can be set beside it line for line.
void WriteLogEntry(std::ostream& out, LogLevel level, std::string_view message, double clock);

// Every duration a script gives is seconds from 0 to an hour, and a count of frames at most an
// hour's worth: long enough for any scene of the game, short enough that a slip of the keyboard
// (1e17) is an error of its line instead of a run that never ends.
inline constexpr double kMaxScriptSeconds = 3600;
inline constexpr int kMaxScriptFrames = 216000;
class Args;
// "" when argument i (if given) is such a duration; else what is wrong, naming it `what`.
std::string CheckSeconds(const Args& args, std::size_t i, const char* what);

// Commands by name. A two-word name ("expect scene", "touch begin") takes precedence over a
// one-word one.
class CommandTable {
public:
    void Add(std::string name, Command command);
    const Command* Find(const std::vector<std::string>& words, std::size_t& nameWords) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Command, std::less<>> commands_;
};

// Adds the commands of the runtime, the player and the store, and the checks.
void AddCoreCommands(CommandTable& table);
// Adds the commands that drive the game's own state (the level choice, …).
void AddGameCommands(CommandTable& table);
// Adds the commands that set up the simulated outside services and check what they showed.
void AddAdCommands(CommandTable& table);
// Adds the network's commands: reachability, the document host, the web-view plug-in, quitting.
void AddNetCommands(CommandTable& table);
// Adds the commands of a recorded session: frame times, the raw input feed, the desktop's world
// and what its player did at the overlays, the saved game it began with.
void AddHostCommands(CommandTable& table);
// Adds the commands that check what a crash leaves in the store (`watch store`, `expect
// acknowledged-writes`).
void AddCrashCommands(CommandTable& table);
// Adds the commands of the device's clock, the push service and the game service, and their checks.
void AddEngageCommands(CommandTable& table);

struct RunnerOptions {
    ProgramOptions program;
    std::filesystem::path scriptDir;  // relative paths in the script are taken from here
    double frameSeconds = 1.0 / 60.0;
    // Called after every frame the runner steps (a window draws it). Returning false ends the run
    // after the command in progress: no later line runs and no check counts.
    std::function<bool(Program&)> afterFrame;
};

class Runner {
public:
    Runner(RunnerOptions options, std::ostream& out);
    ~Runner();

    // Runs a whole script; returns the exit status (0 too when the host ended the run early).
    int Run(std::string_view scriptText);
    // Runs one line as line `number` of a script (checked first, then run), for a player that
    // writes its script as it goes. Prints what a script would; returns -1 when the script may go
    // on, else the exit status the run ends with.
    int RunLine(std::string_view line, int number);
    // Ends a run of RunLine calls as the end of a script would; returns the exit status.
    int Finish();

    // ---- for commands ----
    Program& program() { return *program_; }
    PrefsStore& store() { return program_->store(); }
    std::ostream& out() { return out_; }
    const RunnerOptions& options() const { return options_; }
    // Runs one frame of the fixed frame step (nothing happens before boot, or once the host has
    // ended the run).
    void Step();
    // The host ended the run from its after-frame hook.
    bool stopped() const { return stopped_; }
    // The real time of each frame from now on (a recorded session's frame times).
    void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }
    // Frames stepped since the runner began.
    long framesStepped() const { return framesStepped_; }
    // From now on every frame is checked against the game's invariants (`watch invariants`); the
    // first one broken fails the line that ran the frame, and no frame runs after it.
    void WatchInvariants();
    Invariants* invariants() { return invariants_ ? &*invariants_ : nullptr; }
    // The game asked to quit (and so ended) since the last boot or restart.
    bool quit() const { return quit_; }
    void ClearQuit() { quit_ = false; }
    // The whole frames that `realSeconds` of real time take (at least 0, at most a day's worth).
    long FramesIn(double realSeconds) const;
    // Runs frames until `done` holds or `realSeconds` of real time have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double realSeconds);
    double GameClock() const;

    // The log since the last `mark`.
    void Mark();
    std::vector<std::string> WindowLines() const;
    std::size_t CountInWindow(std::string_view text) const;

    // Objects by name or path ("A/B": an object named B below one named A), in every loaded scene,
    // the kept objects included; inactive ones too unless `activeOnly`.
    std::vector<GameObject*> FindObjects(std::string_view nameOrPath, bool activeOnly) const;
    static std::string PathOf(const GameObject& o);

    // The runner's loopback document host (`dochost`), part of the world: it outlives restarts.
    std::unique_ptr<DocHostServer> docHost;
    double docHostDelay = 0;

    // The script's fingers: its `touch` ones and one per `hold`, in the order they went down. The
    // first is the primary pointer; a `pointer` motion holds it too while it reads anything.
    struct Finger {
        int id;
        Vec2 position;
        std::string held;  // the object a `hold` put it on ("" for a `touch`)
    };
    std::vector<Finger> fingers;
    bool pointerHeldByAxes = false;
    // The fingers of `hold` have ids from here on, clear of a script's own touch ids.
    static constexpr int kFirstHoldFinger = 1000;
    void FingerDown(int id, Vec2 position, std::string held = {});
    void FingerMoved(int id, Vec2 position);
    void FingerUp(int id);
    void ForgetFingers();
    void UpdatePrimaryPointer();

private:
    void OnLog(LogLevel level, std::string_view message);
    struct Planned;
    // Checks one line of a script against the table; "" when it may run.
    std::string Plan(const ScriptLine& line, Planned& planned) const;
    // Runs one planned line; -1 when the script goes on, else the exit status.
    int Execute(Planned& planned);
    // Ends the program once the game asked to quit.
    void FollowQuit();

    RunnerOptions options_;
    std::ostream& out_;
    CommandTable table_;
    std::unique_ptr<Program> program_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::size_t windowStart_ = 0;
    std::thread::id mainThread_;
    LogSink previousSink_;
    bool stopped_ = false;
    long framesStepped_ = 0;
    long commandsRun_ = 0;
    std::optional<Invariants> invariants_;
    std::vector<std::string> frameErrors_;  // error lines of the frame being run, while watching
    std::string broken_;                    // the invariant the last frame broke
    bool quit_ = false;
    double quitClock_ = 0;
    std::chrono::steady_clock::time_point lastStep_{};
};

}  // namespace dh::headless
