// The runner's loop: check every line first (so a bad script runs nothing), then run the lines in
// order between frames, stopping at the first failed check.
#include "app/headless/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "app/headless/DocHostServer.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/internal/World.h"

namespace dh::headless {

namespace {
// The whole word must be a number: from_chars stops at the first character it can't use, so "12x"
// ends before the x and is refused. Values too large for an int are refused through the error
// code. `out` may have been written even when the result is false.
bool ParseInt(std::string_view s, int& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}
bool ParseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan"; the finite test keeps them out of the range checks
    // and frame counts.
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

// Fixed notation with three decimals whatever the size, so 2.5 gives 2.500 and large clocks never
// turn to exponents. The longest result is a sign, 309 digits, the point and three decimals, 314
// characters in a buffer of 316. to_chars writes no closing zero, so the string is built up to
// res.ptr.
std::string ThreeDecimals(double seconds) {
    // Room for the integer digits of the largest double, the point and three decimals.
    char buf[std::numeric_limits<double>::max_exponent10 + 8];
    auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

// An error "a\nb\n" at clock 1.5 comes out as "[1.500] ERROR a" and "[1.500] ERROR b".
void WriteLogEntry(std::ostream& out, LogLevel level, std::string_view message, double clock) {
    // One output line per line of the message, each with the entry's stamp, so that a reader of
    // the output never meets a line without one.
    std::string stamp = ThreeDecimals(clock);
    stamp.insert(stamp.begin(), '[');
    stamp += level == LogLevel::Error ? "] ERROR " : "] ";
    std::string_view rest = message;
    // Just one newline is dropped, so a message ending in two still prints a stamped empty line.
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);  // a closing newline ends the entry
    for (;;) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out << stamp << line << '\n';
        // The test comes after the write, so the last piece, or an empty message, still gets its
        // line.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

// Returns an empty string when the argument fits or was left out, so optional numbers can use it
// too. The value must already have passed as a number, which CheckArgs sees to before a command's
// own check runs.
std::string CheckSeconds(const Args& args, std::size_t i, const char* what) {
    if (!args.has(i)) return {};
    const double v = args.number(i);
    if (v >= 0 && v <= kMaxScriptSeconds) return {};
    return std::string(what) + " must be 0 … " + std::to_string(static_cast<int>(kMaxScriptSeconds)) +
           " seconds; it is " + args.text(i);
}

// The parse result is ignored because planning refuses a bad word wherever the command declares an
// Int. A missing index throws from at(), so ask has(i) first for an optional argument.
int Args::integer(std::size_t i) const {
    int v = 0;
    ParseInt(words_.at(i), v);
    return v;
}

double Args::number(std::size_t i) const {
    double v = 0;
    ParseNumber(words_.at(i), v);
    return v;
}

// Words are joined with single spaces, so wider spacing between them in the script is not kept. A
// start past the end gives an empty string.
std::string Args::rest(std::size_t from) const {
    std::string out;
    for (std::size_t i = from; i < words_.size(); ++i) {
        if (i > from) out += ' ';
        out += words_[i];
    }
    return out;
}

// Adding a name a second time replaces the earlier command.
void CommandTable::Add(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

// The longer name wins: `dochost delay 2` sets nameWords to 2 and leaves "2" as the argument,
// while `dochost docs` falls back to one word and leaves "docs". nameWords is set only when a
// command is found.
const Command* CommandTable::Find(const std::vector<std::string>& words, std::size_t& nameWords) const {
    if (words.empty()) return nullptr;
    if (words.size() >= 2) {
        auto it = commands_.find(words[0] + " " + words[1]);
        if (it != commands_.end()) {
            nameWords = 2;
            return &it->second;
        }
    }
    auto it = commands_.find(words[0]);
    if (it != commands_.end()) {
        nameWords = 1;
        return &it->second;
    }
    return nullptr;
}

std::vector<std::string> CommandTable::Names() const {
    std::vector<std::string> names;
    for (auto& [name, cmd] : commands_) names.push_back(name);
    return names;
}

namespace {
// Checks the arguments against the command's kinds; "" when they fit.
std::string CheckArgs(const Command& cmd, const std::vector<std::string>& words) {
    // Words are matched to kinds by position, so optional kinds have to follow the required ones.
    // A Word and a Rest need one word and set no upper limit.
    std::size_t required = 0;
    bool rest = false;
    for (ArgKind k : cmd.args) {
        if (k == ArgKind::Rest) rest = true;
        if (k != ArgKind::OptionalNumber && k != ArgKind::Rest) ++required;
    }
    if (words.size() < required) return "missing argument (usage: " + cmd.usage + ")";
    if (!rest && words.size() > cmd.args.size())
        return "too many arguments (usage: " + cmd.usage + ")";
    // Words beyond the declared kinds belong to a Rest and are not examined here.
    for (std::size_t i = 0; i < words.size() && i < cmd.args.size(); ++i) {
        switch (cmd.args[i]) {
            case ArgKind::Int: {
                int v;
                if (!ParseInt(words[i], v)) return "\"" + words[i] + "\" is not a whole number (usage: " + cmd.usage + ")";
                break;
            }
            case ArgKind::Number:
            case ArgKind::OptionalNumber: {
                double v;
                if (!ParseNumber(words[i], v)) return "\"" + words[i] + "\" is not a number (usage: " + cmd.usage + ")";
                break;
            }
            default: break;
        }
    }
    return {};
}
}  // namespace

// Must be built on the thread that will step the game, since that thread is remembered as the main
// one. The log sink goes in before the program is made, so lines logged during its construction
// are caught.
Runner::Runner(RunnerOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out), mainThread_(std::this_thread::get_id()) {
    previousSink_ = SetLogSink([this](LogLevel level, std::string_view m) { OnLog(level, m); });
    AddCoreCommands(table_);
    AddGameCommands(table_);
    AddAdCommands(table_);
    AddNetCommands(table_);
    AddEngageCommands(table_);
    AddCrashCommands(table_);
    AddHostCommands(table_);
    program_ = std::make_unique<Program>(options_.program);
}

Runner::~Runner() {
    program_.reset();  // the game's last lines still reach the output
    docHost.reset();
    // The sink captures this runner, so the previous one has to be back before the members it uses
    // are gone.
    SetLogSink(std::move(previousSink_));
}

// After a quit the clock comes from the value FollowQuit kept, and before boot it is 0. program_
// is tested because a line may be logged while the program is being built or destroyed, when the
// pointer is null.
double Runner::GameClock() const {
    Runtime* rt = program_ ? program_->runtime() : nullptr;
    return rt ? rt->clock().time : quit_ ? quitClock_ : 0.0;
}

void Runner::OnLog(LogLevel level, std::string_view message) {
    // Lines from a worker thread carry the last frame's clock; the runtime's own clock is read only
    // on the main thread.
    double t = 0;
    {
        std::lock_guard lock(logMutex_);
        if (std::this_thread::get_id() == mainThread_) t = GameClock();
        // The checks read a line as it is printed, less its stamp, so that "ERROR" finds error lines.
        log_.emplace_back(level == LogLevel::Error ? "ERROR " + std::string(message) : std::string(message));
        // Errors are gathered only while invariants are watched, because only then does Step empty
        // the list.
        if (invariants_ && level == LogLevel::Error) frameErrors_.emplace_back(message);
    }
    WriteLogEntry(out_, level, message, t);
}

// Opens a new window for the checks at the end of the log. Earlier lines stay in log_; the start
// is an index, so it stays valid as the log grows.
void Runner::Mark() {
    std::lock_guard lock(logMutex_);
    windowStart_ = log_.size();
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<std::string> Runner::WindowLines() const {
    std::lock_guard lock(logMutex_);
    return {log_.begin() + static_cast<std::ptrdiff_t>(windowStart_), log_.end()};
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t Runner::CountInWindow(std::string_view text) const {
    std::lock_guard lock(logMutex_);
    std::size_t n = 0;
    for (std::size_t i = windowStart_; i < log_.size(); ++i)
        if (log_[i].find(text) != std::string::npos) ++n;
    return n;
}

// Runs one frame, then checks the invariants, follows a quit and asks the host, in that order.
// Once the run is stopped, quit or broken this does nothing, so a loop around it needs its own
// end.
void Runner::Step() {
    if (stopped_ || quit_ || !broken_.empty()) return;
    // While one of the game's transfers is in flight the frames keep to real time, as on a device,
    // so the game clock never runs ahead of the network.
    net::HttpClient* http = program_->http();
    if (http && http->InFlight() > 0) {
        // Measured from the start of the previous frame, so its work counts: at 1/60 s, a frame
        // that took 5 ms leaves about 11.7 ms to sleep. A time already past returns at once.
        const auto due = lastStep_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(options_.frameSeconds));
        std::this_thread::sleep_until(due);
    }
    lastStep_ = std::chrono::steady_clock::now();
    program_->Frame(options_.frameSeconds);
    ++framesStepped_;
    if (invariants_) {
        std::vector<std::string> errors;
        {
            std::lock_guard lock(logMutex_);
            // The errors are swapped out so that Check runs without the lock; a line it logged
            // would otherwise wait on the same mutex in OnLog.
            errors.swap(frameErrors_);
        }
        broken_ = invariants_->Check(*program_, errors);
    }
    // Comes after the check because following a quit shuts down the program that the check looks
    // at.
    FollowQuit();
    if (options_.afterFrame && !options_.afterFrame(*program_)) stopped_ = true;
}

// A second call keeps the watch that is already running. The list starts empty so that no earlier
// error is blamed on the next frame.
void Runner::WatchInvariants() {
    if (invariants_) return;
    invariants_.emplace();
    std::lock_guard lock(logMutex_);
    frameErrors_.clear();
}

// Called after each frame and after each command, so a quit asked for outside a frame is noticed
// too. The quit_ test makes the shutdown happen once.
void Runner::FollowQuit() {
    Runtime* rt = program_->runtime();
    if (quit_ || !rt || !rt->quitRequested) return;
    quit_ = true;
    quitClock_ = rt->clock().time;  // the clock the game ended at, for the closing line
    out_ << "# the game asked to quit\n";
    program_->Shutdown();
}

long Runner::FramesIn(double realSeconds) const {
    // Rounds up, so 0.11 s at 1/60 s is 6.6 and becomes 7 frames. The small subtraction keeps 0.1
    // s at 6 when division lands a hair above the whole number.
    const double frames = std::ceil(realSeconds / options_.frameSeconds - 1e-9);
    // A day of frames is the ceiling, 5,184,000 at 1/60 s, which also keeps the cast to long in
    // range.
    const double most = 24 * 3600 / options_.frameSeconds;
    if (!(frames > 0)) return 0;  // NaN too
    return frames < most ? static_cast<long>(frames) : static_cast<long>(most);
}

// The condition is asked before the first frame, so one that already holds costs no frame, and
// zero seconds means a single look. False means the time ran out, the host stopped the run or an
// invariant broke.
bool Runner::RunUntil(const std::function<bool()>& done, double realSeconds) {
    if (done()) return true;
    const long frames = FramesIn(realSeconds);
    for (long i = 0; i < frames && !stopped_ && broken_.empty(); ++i) {
        Step();
        if (done()) return true;
    }
    return false;
}

void Runner::FingerDown(int id, Vec2 position, std::string held) {
    Runtime* rt = program_->runtime();
    if (!rt) return;
    rt->input().TouchBegin(id, position);
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == id; });
    // New fingers go to the back, so the front one is the finger that has been down longest. An id
    // already in the list keeps its recorded position and held control.
    if (it == fingers.end()) fingers.push_back({id, position, std::move(held)});
    UpdatePrimaryPointer();
}

void Runner::FingerMoved(int id, Vec2 position) {
    Runtime* rt = program_->runtime();
    if (!rt) return;
    rt->input().TouchMove(id, position);
    for (Finger& f : fingers)
        if (f.id == id) f.position = position;
    UpdatePrimaryPointer();
}

// When the oldest finger lifts, the primary pointer passes to the next: with 1 and 2 down, lifting
// 1 moves it to where 2 is.
void Runner::FingerUp(int id) {
    Runtime* rt = program_->runtime();
    if (!rt) return;
    rt->input().TouchEnd(id);
    std::erase_if(fingers, [&](const Finger& f) { return f.id == id; });
    UpdatePrimaryPointer();
}

// Clears only the runner's own record; the runtime's input is not told of any finger lifting.
void Runner::ForgetFingers() {
    fingers.clear();
    pointerHeldByAxes = false;
}

void Runner::UpdatePrimaryPointer() {
    Runtime* rt = program_->runtime();
    if (!rt) return;
    const bool held = pointerHeldByAxes || !fingers.empty();
    // With no finger down the pointer stays where it was, so a release happens at the last
    // position and not at some default point.
    rt->input().SetPrimaryPointer(held, fingers.empty() ? rt->input().pointerPosition() : fingers.front().position);
}

// A path names ancestors but may skip levels: Panel/OkBtn finds an OkBtn at any depth below a
// Panel. Several objects can match, and without a runtime the result is empty.
std::vector<GameObject*> Runner::FindObjects(std::string_view nameOrPath, bool activeOnly) const {
    std::vector<GameObject*> found;
    Runtime* rt = program_ ? program_->runtime() : nullptr;
    if (!rt) return found;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t slash = nameOrPath.find('/', start);
        parts.push_back(nameOrPath.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (internal::ObjectSet* set : rt->world().LoadedSets()) {
        for (auto& o : set->objects) {
            // The last part is compared first, so ancestors are walked only for objects whose own
            // name fits.
            if (o->destroyRequested() || o->name != parts.back()) continue;
            if (activeOnly && !o->activeInHierarchy()) continue;
            // Each earlier part names an ancestor, nearest last.
            GameObject* at = o->parent();
            bool ok = true;
            // For A/B/C this looks for B above the object, then for A above that B. Taking the
            // nearest match each time leaves the most ancestors for the remaining parts.
            for (std::size_t i = parts.size() - 1; i-- > 0;) {
                while (at && at->name != parts[i]) at = at->parent();
                if (!at) {
                    ok = false;
                    break;
                }
                // Steps past the match so that one ancestor can't serve two parts: A/A/B needs two
                // objects named A.
                at = at->parent();
            }
            if (ok) found.push_back(o.get());
        }
    }
    return found;
}

// Gives the full path from the root. It may still match several objects, as siblings can share a
// name.
std::string Runner::PathOf(const GameObject& o) {
    std::string path = o.name;
    for (GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// A line that has been resolved and checked, ready for Execute. It points into the command table,
// so the table must not change while plans exist.
struct Runner::Planned {
    int number = 0;
    std::string first;  // the line's first word
    const Command* command = nullptr;
    Args args{{}};
};

// Looks at the words only and leaves the game alone, so lines can be planned before boot. Returns
// the reason for a refusal; `planned` is filled in only on success.
std::string Runner::Plan(const ScriptLine& line, Planned& planned) const {
    std::size_t nameWords = 0;
    const Command* cmd = table_.Find(line.words, nameWords);
    if (!cmd) {
        // For these families the second word is the likely mistake, so the message names both
        // words instead of blaming `expect` alone.
        std::string name = line.words[0];
        if (line.words.size() >= 2 && (name == "expect" || name == "touch" || name == "prefs" || name == "key" ||
                                      name == "feed" || name == "host"))
            name += " " + line.words[1];
        return "unknown command \"" + name + "\"";
    }
    std::vector<std::string> rest(line.words.begin() + static_cast<std::ptrdiff_t>(nameWords), line.words.end());
    std::string problem = CheckArgs(*cmd, rest);
    Args args(std::move(rest));
    // Runs only once count and kinds fit, so a command's check can read its numbers directly.
    if (problem.empty() && cmd->check) problem = cmd->check(args);
    if (!problem.empty()) return problem;
    planned.number = line.number;
    planned.first = line.words[0];
    planned.command = cmd;
    planned.args = std::move(args);
    return {};
}

// Returns -1 to go on with the next line; anything from 0 up ends the run with that status: 0
// stopped by the host, 1 a failed check, 2 an error.
int Runner::Execute(Planned& p) {
    Outcome o;
    // Once the game has quit, the program is over: only checks, dump and restart make sense.
    if (quit_ && p.first != "expect" && p.first != "dump" && p.first != "restart") {
        out_ << "# ERROR line " << p.number << ": the game has quit; only checks, dump and restart may follow\n";
        out_.flush();
        return 2;
    }
    try {
        o = p.command->run(*this, p.args);
        // A command can make the game ask to quit without a frame passing; noting it here puts the
        // quit rule in force for the very next line.
        FollowQuit();
    } catch (const std::exception& e) {
        o = Outcome::error(std::string("the command failed: ") + e.what());
    }
    ++commandsRun_;
    // A stop by the host comes before the outcome and any broken invariant, and ends the run with
    // 0.
    if (stopped_) {
        out_ << "# STOPPED line " << p.number << ": the host ended the run\n";
        out_.flush();
        return 0;
    }
    // A broken invariant outranks what the command found: it happened first, in one of its frames.
    if (!broken_.empty()) o = Outcome::failed("invariant: " + broken_);
    if (o.kind == Outcome::Failed) {
        out_ << "# FAILED line " << p.number << ": " << o.message << '\n';
        out_.flush();
        return 1;
    }
    if (o.kind == Outcome::Error) {
        out_ << "# ERROR line " << p.number << ": " << o.message << '\n';
        out_.flush();
        return 2;
    }
    return -1;
}

int Runner::Run(std::string_view scriptText) {
    std::optional<ParseError> parseError;
    std::vector<ScriptLine> lines = ParseScript(scriptText, parseError);
    if (parseError) {
        out_ << "# ERROR line " << parseError->line << ": " << parseError->reason << '\n';
        return 2;
    }
    std::vector<Planned> plan(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::string problem = Plan(lines[i], plan[i]); !problem.empty()) {
            out_ << "# ERROR line " << lines[i].number << ": " << problem << '\n';
            return 2;
        }
    }
    for (Planned& p : plan)
        if (int status = Execute(p); status >= 0) return status;
    return Finish();
}

// Plans and runs a single line, for a caller that picks lines as the game goes on, as PlayMonkey
// does. The result reads as in Execute, with -1 also for blank lines and comments; the caller has
// to call Finish itself at the end.
int Runner::RunLine(std::string_view text, int number) {
    ScriptLine line;
    line.number = number;
    std::string reason;
    if (!SplitWords(text, line.words, reason)) {
        out_ << "# ERROR line " << number << ": " << reason << '\n';
        return 2;
    }
    if (line.words.empty() || line.words[0].starts_with('#')) return -1;
    Planned p;
    if (std::string problem = Plan(line, p); !problem.empty()) {
        out_ << "# ERROR line " << number << ": " << problem << '\n';
        return 2;
    }
    return Execute(p);
}

// Writes the closing line. Unsaved progress gets status 3, apart from the 1 and 2 of Execute, so a
// caller can tell it from a failed check or a bad script.
int Runner::Finish() {
    const std::string ran = std::to_string(commandsRun_) + " commands, game clock " + ThreeDecimals(GameClock()) + " s";
    if (long unsaved = program_->UnsavedWrites(); unsaved > 0) {
        // The script passed, but a player would have lost progress: that must not read as a pass.
        out_ << "# UNSAVED " << ran << "; " << unsaved << (unsaved == 1 ? " write" : " writes")
             << " of the game's progress did not reach " << program_->store().File().string() << ": "
             << program_->UnsavedReason() << '\n';
        out_.flush();
        return 3;
    }
    out_ << "# PASSED " << ran << '\n';
    out_.flush();
    return 0;
}

}  // namespace dh::headless
