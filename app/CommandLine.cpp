// Options in, options out: every value is checked here, so that a mistyped option ends the program
// with status 2 and a message saying what is wrong, before anything is read or written.
#include "app/CommandLine.h"

#include <charconv>
#include <system_error>

#include "app/Program.h"

namespace dh {
namespace {

// Turns the argument list into either a filled set of options or a finished answer with text and
// exit status. ParseCommandLine walks the arguments once, checking each value with ParseCount or
// CheckPath as it is met, and returns at the first mistake. Rules that involve several options at
// once wait until the walk is over, except for the clash of the two full-screen flags. Exit and
// Usage build the answers that end the program, and both leave run false.
constexpr const char* kVersion = "0.1.0";
namespace fs = std::filesystem;

// The status need not be 0: --has-desktop uses this for its silent 1 as well.
ParsedCommandLine Exit(int status, std::string out) {
    ParsedCommandLine p;
    p.status = status;
    p.out = std::move(out);
    return p;
}

// Starts from a fresh result, so options parsed before the mistake are dropped. Callers pass the
// bare message, without prefix or line end.
ParsedCommandLine Usage(const std::string& message) {
    ParsedCommandLine p;
    p.status = 2;
    p.err = "dinohaul: " + message + "\nTry 'dinohaul --help'.\n";
    return p;
}

// Accepts v only if all of it is a number from lo to hi. from_chars skips no leading spaces,
// reports overflow through ec and stops at the first foreign character, so "30x" fails because ptr
// is short of the end. On failure out keeps its old value.
bool ParseCount(std::string_view v, int lo, int hi, int& out) {
    int n = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size() || n < lo || n > hi) return false;
    out = n;
    return true;
}

// An empty string counts as blank too, since the search finds nothing in it.
bool Blank(std::string_view v) { return v.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// What is wrong with a path given for `option`, or "" when nothing is. `folder`: it must be one
// (or not exist yet); otherwise it must not be one.
std::string CheckPath(std::string_view option, std::string_view v, bool folder) {
    if (Blank(v))
        return std::string(option) + " needs " + (folder ? "a folder" : "a file") + ", not an empty name";
    // The error_code form reports trouble without throwing. A path that does not exist passes both
    // tests below, which lets output files and a new data folder be named before they are made.
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(v), ec);
    if (folder && fs::exists(st) && !fs::is_directory(st))
        return std::string(option) + " '" + std::string(v) + "' is a file, not a folder";
    if (!folder && fs::is_directory(st))
        return std::string(option) + " '" + std::string(v) + "' is a folder, not a file";
    return {};
}

}  // namespace

// The data folder is worked out at the time of the call, so the text shows the default for the
// current environment. The other defaults are typed in by hand and must be kept in step with
// CommandLine.
std::string HelpText() {
    return std::string("DinoHaul ") + kVersion +
           ", a 3D truck-driving game.\n"
           "\n"
           "Usage:\n"
           "  dinohaul [OPTIONS]                                play the game in a window\n"
           "  dinohaul --headless --scenario FILE [OPTIONS]     play a scenario script with no window\n"
           "\n"
           "Options:\n"
           "  --headless          run with no window (needs --scenario)\n"
           "  --scenario FILE     the scenario script to play, or - for standard input\n"
           "  --data-dir DIR      where the saved game (preferences store) and the simulated services\n"
           "                      keep their files; made if missing, must not be a file, one program\n"
           "                      at a time (default:\n"
           "                      " +
           Program::DefaultDataDir().string() +
           ")\n"
           "  --settings FILE     the settings file with ids and addresses (default: settings.toml\n"
           "                      next to the program, made from content/settings.toml)\n"
           "  --seed N            fix every random draw (score tables and so on) for a repeatable run\n"
           "  --has-desktop       exit 0 if this build has the desktop window, 1 if not\n"
           "\n"
           "Window options:\n"
           "  --scenario FILE     play the scenario in the window first (drawing it as it plays),\n"
           "                      then go on playing\n"
           "  --screenshot FILE   render --frames frames (after the scenario, if given), write the\n"
           "                      last as a PNG and exit\n"
           "  --frames N          frames to render before the screenshot (default 30); without\n"
           "                      --screenshot the window closes by itself after N frames\n"
           "  --record FILE       record the session into FILE, a scenario that replays it with\n"
           "                      --headless (default: the data folder's recordings/, the last five\n"
           "                      kept); F9 or the settings page's \"Report a problem\" copies the\n"
           "                      recording and the log into the data folder's reports/;\n"
           "                      Ctrl+Q closes the window\n"
           "  --size WxH          the window's size in pixels (default 1280x720)\n"
           "  --fullscreen        start full screen (F11 or Alt+Enter toggles it)\n"
           "  --windowed          keep a window: the game's own switch to full screen (on a first\n"
           "                      launch) is not followed; F11 or Alt+Enter still toggles it\n"
           "  --no-vsync          do not wait for the display's refresh\n"
           "  --msaa N            samples per pixel for smooth edges, 0 for none (default 4 on a\n"
           "                      graphics card, none on a software renderer)\n"
           "  --version           print the version\n"
           "  -h, --help          print this help\n"
           "\n"
           "A FILE or DIR may not be empty, and a FILE may not be a folder.\n"
           "Exit status with --headless: 0 the script ran to its end, 1 a check failed,\n"
           "2 the script or the options are wrong, 3 the script ran to its end but some of the\n"
           "game's progress could not be saved.\n"
           "The scenario commands are described in docs/SCENARIOS.md.\n";
}

// Options apply from left to right, so a repeated one with a value ends up with its last value.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args, bool hasDesktop) {
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    bool windowOption = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // These three answer at once and leave the rest unread: "--help --bogus" prints the help,
        // while "--bogus --help" is an error.
        if (a == "-h" || a == "--help") return Exit(0, HelpText());
        if (a == "--version") return Exit(0, std::string("dinohaul ") + kVersion + "\n");
        if (a == "--has-desktop") return Exit(hasDesktop ? 0 : 1, {});
        if (a == "--no-vsync" || a == "--fullscreen" || a == "--windowed") {
            if (a == "--no-vsync") o.vsync = false;
            if (a == "--fullscreen") o.fullScreen = true;
            if (a == "--windowed") o.windowed = true;
            // Tested after each flag, so the clash is caught whichever of the two comes first.
            if (o.fullScreen && o.windowed) return Usage("--fullscreen and --windowed exclude each other");
            windowOption = true;
            continue;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        // Kept apart from the other options with values because using one of these must be
        // remembered for the clash with --headless.
        const bool windowValue =
            a == "--screenshot" || a == "--frames" || a == "--size" || a == "--msaa" || a == "--record";
        const bool value = windowValue || a == "--scenario" || a == "--data-dir" || a == "--settings" || a == "--seed";
        // Checked before looking for a value, so an unknown option at the end of the line is
        // called unknown and not short of a value.
        if (!value) return Usage("unknown option '" + std::string(a) + "'");
        if (i + 1 >= args.size()) return Usage(std::string(a) + " needs a value");
        // The next argument is the value whatever it looks like: in "--seed --headless" the second
        // word is taken as the seed and refused as a number.
        const std::string_view v = args[++i];
        windowOption = windowOption || windowValue;
        if (a == "--screenshot") {
            if (auto e = CheckPath(a, v, false); !e.empty()) return Usage(e);
            o.screenshot = v;
        } else if (a == "--record") {
            if (auto e = CheckPath(a, v, false); !e.empty()) return Usage(e);
            o.record = fs::path(v);
        } else if (a == "--frames") {
            if (!ParseCount(v, 1, 1000000, o.frames)) return Usage("--frames takes a whole number 1 … 1000000");
            // Tells an explicit "--frames 30" from the default, which is also 30.
            o.framesGiven = true;
        } else if (a == "--msaa") {
            if (!ParseCount(v, 0, 16, o.msaa)) return Usage("--msaa takes 0 … 16");
        } else if (a == "--size") {
            // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
            // "720x2", which ParseCount refuses. The width may be stored before the height fails,
            // but Usage discards it.
            const auto x = v.find('x');
            if (x == std::string_view::npos || !ParseCount(v.substr(0, x), 64, 16384, o.width) ||
                !ParseCount(v.substr(x + 1), 64, 16384, o.height))
                return Usage("--size takes WIDTHxHEIGHT, each 64 … 16384, say 1280x720");
        } else if (a == "--scenario") {
            // "-" means standard input, so there is no path to check.
            if (v != "-")
                if (auto e = CheckPath(a, v, false); !e.empty()) return Usage(e);
            o.scenario = v;
        } else if (a == "--data-dir") {
            if (auto e = CheckPath(a, v, true); !e.empty()) return Usage(e);
            o.dataDir = fs::path(v);
        } else if (a == "--settings") {
            if (auto e = CheckPath(a, v, false); !e.empty()) return Usage(e);
            o.settingsFile = fs::path(v);
        } else {  // --seed
            // Parsed here because the seed uses the full unsigned 64-bit range, which ParseCount's
            // int cannot hold. For an unsigned target from_chars accepts no minus sign.
            auto res = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
                return Usage("--seed takes a whole number 0 … 18446744073709551615");
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if (o.headless && windowOption) return Usage("the window options do not go with --headless");
    if (!o.headless && !hasDesktop) {
        parsed.status = 2;
        parsed.err =
            "dinohaul: this build has no desktop window (SDL2, SDL2_mixer, libepoxy or Dear ImGui\n"
            "were missing when it was built); play a scenario with\n"
            "  dinohaul --headless --scenario FILE\n";
        return parsed;
    }
    // An empty scenario can only mean that the option was not given, since CheckPath refuses blank
    // names.
    if (o.headless && o.scenario.empty()) return Usage("--headless needs --scenario FILE");
    // The only place that sets run, so a caller that sees it true has options that passed every
    // check above.
    parsed.run = true;
    return parsed;
}

}  // namespace dh
