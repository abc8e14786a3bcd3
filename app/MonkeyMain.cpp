// dinohaul-monkey: the monkey player (app/headless/Monkey.h) as a program. It plays headless on a
// data folder of its own, writes the scenario it plays and the game's log, and prints the runner's
// verdict; the exit status is the runner's (0: every invariant held).
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/DataFolderLock.h"
#include "app/Program.h"
#include "app/SettingKeys.h"
#include "app/headless/Monkey.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

// Runs one monkey session from option parsing to exit status. main settles the seed, the files and
// the data folder, takes the folder's lock, and only then opens the outputs and builds the runner.
// PlayMonkey drives that runner and writes the scenario, while the runner's text passes through
// VerdictTee into the log and partly onto the console. The counts are collected before the runner
// is destroyed, and the summary is printed after that. A temporary data folder is removed only
// when the run passed.
constexpr const char* kUsage =
    "Usage: dinohaul-monkey [--seed N] [--minutes M] [--scenario FILE] [--data-dir DIR] [--watch-store]\n"
    "\n"
    "Plays the game headless for M minutes of its frames (default 1), choosing every few frames a\n"
    "random action a player has at that moment, and checks the game's invariants after every frame.\n"
    "  --seed N          the monkey's choices and the game's draws (default 1)\n"
    "  --scenario FILE   where the scenario played is written (default monkey-SEED.scn); the game's\n"
    "                    log goes next to it as FILE.log\n"
    "  --data-dir DIR    the saved game's folder (default: a fresh folder under the system's\n"
    "                    temporary folder, removed after a passed run); a folder that holds a saved\n"
    "                    game already replays only on a copy of it as it was\n"
    "  --watch-store     print every write of the store as it is asked for and saved (for crash\n"
    "                    rounds: what a kill at any moment must leave)\n"
    "Exit status: 0 every invariant held, 1 one broke (the scenario replays it with\n"
    "  dinohaul --headless --scenario FILE --data-dir EMPTY_FOLDER), 2 a wrong option.\n";

// Returns the exit status for a wrong option, so main can print and leave in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "dinohaul-monkey: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Writes everything to the log file, and the runner's own lines ("# …") to standard output too.
class VerdictTee : public std::streambuf {
public:
    // The log stream is borrowed and must outlive this buffer; main declares it earlier for that
    // reason.
    explicit VerdictTee(std::ostream& file) : file_(file) {}

protected:
    // No put area is ever set, so each character written to the stream arrives here and the line
    // tracking misses none.
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        const char ch = static_cast<char>(c);
        file_.put(ch);
        // Decided at the first character of a line and kept through its newline: "# done" goes to
        // both outputs, while "step # 2" goes to the log alone.
        if (atLineStart_) echo_ = ch == '#';
        if (echo_) std::cout.put(ch);
        atLineStart_ = ch == '\n';
        return c;
    }
    int sync() override {
        file_.flush();
        std::cout.flush();
        return 0;
    }

private:
    std::ostream& file_;
    bool atLineStart_ = true, echo_ = false;
};

// Follows the link to the running program, so files next to it are found from any working folder.
// If the link cannot be read, the current folder stands in.
fs::path ExecutableDir() {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    dh::headless::MonkeyOptions monkey;
    fs::path scenario, dataDir;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--watch-store") {
            monkey.watchStore = true;
            continue;
        }
        // Options without a value are dealt with above, so a last word that reaches this point is
        // either unknown or lacks its value; the message covers both.
        if (i + 1 >= args.size()) return Usage("unknown option or missing value: '" + std::string(a) + "'");
        const std::string_view v = args[++i];
        if (a == "--seed") {
            auto res = std::from_chars(v.data(), v.data() + v.size(), monkey.seed);
            if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
                return Usage("--seed takes a whole number");
        } else if (a == "--minutes") {
            // Writing the test as !(minutes > 0) also refuses "nan", for which every such
            // comparison is false. The upper limit is 24 * 60 = 1440 and shuts out infinity.
            auto res = std::from_chars(v.data(), v.data() + v.size(), monkey.minutes);
            if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size() || !(monkey.minutes > 0) ||
                monkey.minutes > 24 * 60)
                return Usage("--minutes takes a number of minutes above 0, at most a day's");
        } else if (a == "--scenario") {
            scenario = fs::path(v);
        } else if (a == "--data-dir") {
            dataDir = fs::path(v);
        } else {
            return Usage("unknown option '" + std::string(a) + "'");
        }
    }
    // Named after the loop so that --seed counts wherever it stands: seed 7 gives monkey-7.scn and
    // the log monkey-7.scn.log.
    if (scenario.empty()) scenario = "monkey-" + std::to_string(monkey.seed) + ".scn";
    bool ownDataDir = false;
    std::error_code ec;
    if (dataDir.empty()) {
        dataDir = fs::temp_directory_path(ec) / ("dinohaul-monkey-" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by an earlier run may bear this name. It
        // has to go before the lock is taken, because Take creates the folder and its lock file.
        fs::remove_all(dataDir, ec);
        ownDataDir = true;
    } else if (fs::exists(dataDir) && !fs::is_directory(dataDir)) {
        return Usage("--data-dir '" + dataDir.string() + "' is a file, not a folder");
    }

    dh::DataFolderLock::Result locked;
    std::string lockMessage;
    // Held until main returns, and so beyond the runner's life and the removal of the folder
    // below.
    const auto lock = dh::DataFolderLock::Take(dataDir, locked, lockMessage);
    if (!lock) {
        std::fprintf(stderr, "dinohaul-monkey: %s\n", lockMessage.c_str());
        return 2;
    }

    // Opening truncates both files, so it waits for the lock: a run refused because the folder is
    // in use leaves an earlier scenario and log untouched.
    std::ofstream script(scenario, std::ios::binary | std::ios::trunc);
    std::ofstream logFile(scenario.string() + ".log", std::ios::binary | std::ios::trunc);
    if (!script || !logFile) return Usage("cannot write '" + scenario.string() + "' and its .log next to it");

    dh::headless::RunnerOptions options;
    options.program.dataDir = dataDir;
    options.program.seed = monkey.seed;
    options.program.docHost = ExecutableDir() / "dochost";  // as the game's own program has it
    // Made absolute first because a bare name such as monkey-1.scn has an empty parent path.
    options.scriptDir = fs::absolute(scenario).parent_path();
    // A missing settings file is accepted and leaves the options' own settings in place; one that
    // fails to load ends the run.
    if (const fs::path settings = ExecutableDir() / "settings.toml"; fs::exists(settings)) {
        std::string error;
        auto loaded = dh::Settings::Load(settings, dh::settings::Known(), error);
        if (!loaded) return Usage("cannot read the settings: " + error);
        options.program.settings = std::move(*loaded);
    }

    VerdictTee tee(logFile);
    std::ostream out(&tee);
    int status;
    long frames, checks;
    dh::headless::MonkeyTally tally;
    const auto began = std::chrono::steady_clock::now();
    {
        // The block destroys the runner before the final flush and the time measurement, so its
        // counters must be copied out inside. options has been moved from and must not be used
        // afterwards.
        dh::headless::Runner runner(std::move(options), out);
        status = dh::headless::PlayMonkey(runner, monkey, script, &tally);
        frames = runner.framesStepped();
        checks = runner.invariants() ? runner.invariants()->checks() : 0;
    }
    // Sends the echoed verdict lines out ahead of the summary printed below.
    out.flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Play time counts 60 frames to the second, so 3600 to the minute: 5400 frames print as 1.5
    // minutes.
    std::printf("monkey: seed %llu, %ld frames (%.1f minutes of play) in %.1f s; %ld actions in %ld lines, "
                "%ld frames checked against the invariants; scenario %s, log %s.log\n",
                static_cast<unsigned long long>(monkey.seed), frames, static_cast<double>(frames) / 3600.0, wall,
                tally.actions, tally.lines, checks, scenario.string().c_str(), scenario.string().c_str());
    // A folder named with --data-dir is never removed. A failed removal goes only into ec and does
    // not change the exit status.
    if (status == 0 && ownDataDir) fs::remove_all(dataDir, ec);
    if (status != 0) std::printf("monkey: the saved game is in %s\n", dataDir.string().c_str());
    return status;
}
