// dinohaul: the game's entry point. It plays in a window (the desktop host, when built in); with
// --headless it plays a scenario script with no window.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/settings/Settings.h"

#ifdef DH_HAS_DESKTOP
#include "app/desktop/DesktopHost.h"
#endif

namespace {

constexpr const char* kVersion = "0.1.0";

void PrintHelp() {
    std::printf(
        "DinoHaul %s, a 3D truck-driving game.\n"
        "\n"
        "Usage:\n"
        "  dinohaul [OPTIONS]                                play the game in a window\n"
        "  dinohaul --headless --scenario FILE [OPTIONS]     play a scenario script with no window\n"
        "\n"
        "Options:\n"
        "  --headless          run with no window (needs --scenario)\n"
        "  --scenario FILE     the scenario script to play, or - for standard input\n"
        "  --data-dir DIR      where the saved game (preferences store) and the simulated services\n"
        "                      keep their files (default: %s)\n"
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
        "  --frames N          frames to render before the screenshot (default 30)\n"
        "  --size WxH          the window's size in pixels (default 1280x720)\n"
        "  --fullscreen        start full screen (F11 or Alt+Enter toggles it)\n"
        "  --no-vsync          do not wait for the display's refresh\n"
        "  --msaa N            samples per pixel for smooth edges, 0 for none (default 4 on a\n"
        "                      graphics card, none on a software renderer)\n"
        "  --version           print the version\n"
        "  -h, --help          print this help\n"
        "\n"
        "Exit status with --headless: 0 the script ran to its end, 1 a check failed,\n"
        "2 the script or the options are wrong.\n"
        "The scenario commands are described in docs/SCENARIOS.md.\n",
        kVersion, dh::Program::DefaultDataDir().string().c_str());
}

bool ParseCount(const char* v, int lo, int hi, int& out) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v, &end, 10);
    if (errno || !end || *end || end == v || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "dinohaul: %s\nTry 'dinohaul --help'.\n", message.c_str());
    return 2;
}

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::filesystem::absolute(argv0).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string scenario, dataDir, settingsFile;
    std::uint64_t seed = 0;
    std::string screenshot;
    int frames = 30, width = 1280, height = 720, msaa = -1;
    bool vsync = true, fullScreen = false, windowOption = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            PrintHelp();
            return 0;
        } else if (a == "--version") {
            std::printf("dinohaul %s\n", kVersion);
            return 0;
        } else if (a == "--has-desktop") {
#ifdef DH_HAS_DESKTOP
            return 0;
#else
            return 1;
#endif
        } else if (a == "--no-vsync") {
            vsync = false;
            windowOption = true;
        } else if (a == "--fullscreen") {
            fullScreen = true;
            windowOption = true;
        } else if (a == "--screenshot" || a == "--frames" || a == "--size" || a == "--msaa") {
            const char* v = value(argv[i]);
            if (!v) return Usage(std::string(a) + " needs a value");
            windowOption = true;
            if (a == "--screenshot") screenshot = v;
            if (a == "--frames" && !ParseCount(v, 1, 1000000, frames)) return Usage("--frames takes a whole number above 0");
            if (a == "--msaa" && !ParseCount(v, 0, 16, msaa)) return Usage("--msaa takes 0 … 16");
            if (a == "--size") {
                std::string_view sv = v;
                auto x = sv.find('x');
                std::string ws(sv.substr(0, x)), hs(x == std::string_view::npos ? "" : sv.substr(x + 1));
                if (x == std::string_view::npos || !ParseCount(ws.c_str(), 64, 16384, width) ||
                    !ParseCount(hs.c_str(), 64, 16384, height))
                    return Usage("--size takes WIDTHxHEIGHT, say 1280x720");
            }
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--scenario" || a == "--data-dir" || a == "--settings" || a == "--seed") {
            const char* v = value(argv[i]);
            if (!v) return Usage(std::string(a) + " needs a value");
            if (a == "--scenario") scenario = v;
            if (a == "--data-dir") dataDir = v;
            if (a == "--settings") settingsFile = v;
            if (a == "--seed") {
                char* end = nullptr;
                errno = 0;
                unsigned long long n = std::strtoull(v, &end, 10);
                if (errno || !end || *end || *v == '-' || *v == '\0') return Usage("--seed takes a whole number");
                seed = n;
            }
        } else {
            return Usage("unknown option '" + std::string(a) + "'");
        }
    }

    if (headless && windowOption) return Usage("the window options do not go with --headless");
#ifndef DH_HAS_DESKTOP
    if (!headless) {
        std::fprintf(stderr,
                     "dinohaul: this build has no desktop window (SDL2, SDL2_mixer, libepoxy or Dear ImGui\n"
                     "were missing when it was built); play a scenario with\n"
                     "  dinohaul --headless --scenario FILE\n");
        return 2;
    }
#endif
    if (headless && scenario.empty()) return Usage("--headless needs --scenario FILE");

    // Settings: the file given, else the one next to the program.
    std::filesystem::path settingsPath =
        settingsFile.empty() ? ExecutableDir(argv[0]) / "settings.toml" : std::filesystem::path(settingsFile);
    dh::Settings settings;
    if (!settingsFile.empty() || std::filesystem::exists(settingsPath)) {
        std::string error;
        auto loaded = dh::Settings::Load(settingsPath, error);
        if (!loaded) return Usage("cannot read the settings: " + error);
        settings = std::move(*loaded);
    }

    std::string text;
    std::filesystem::path scriptDir = std::filesystem::current_path();
    if (scenario.empty()) {
        // The window with no script: the game as a player starts it.
    } else if (scenario == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(scenario, std::ios::binary);
        if (!in) return Usage("cannot read the scenario '" + scenario + "'");
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        scriptDir = std::filesystem::absolute(scenario).parent_path();
    }

    dh::headless::RunnerOptions options;
    options.program.dataDir = dataDir;
    options.program.settings = std::move(settings);
    options.program.seed = seed;
    options.scriptDir = scriptDir;
#ifdef DH_HAS_DESKTOP
    if (!headless) {
        if (!dh::desktop::DesktopHost::DisplayNamed()) {
            std::fprintf(stderr,
                         "dinohaul: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                         "Start it from a desktop session, under a virtual display such as\n"
                         "  xvfb-run -s \"-screen 0 1280x720x24\" dinohaul ...\n"
                         "or play a scenario with no window:\n"
                         "  dinohaul --headless --scenario FILE\n");
            return 2;
        }
        dh::desktop::DesktopOptions window;
        window.width = width;
        window.height = height;
        window.vsync = vsync;
        window.fullScreen = fullScreen;
        window.msaa = msaa;
        window.screenshot = screenshot;
        window.frames = frames;
        window.soundsDir = ExecutableDir(argv[0]) / "sounds";
        dh::desktop::DesktopHost host(window);
        std::string error;
        if (!host.Open(error)) {
            std::fprintf(stderr, "dinohaul: %s\n", error.c_str());
            return 2;
        }
        if (scenario.empty()) {
            dh::Program program(std::move(options.program));
            program.Boot();
            return host.Run(program);
        }
        // The scenario plays through the headless runner's own commands and checks, with its fixed
        // frame step, and the window draws every frame it steps; the window then goes on with the
        // game where the script left it. Closing the window ends the script and the program.
        options.afterFrame = [&host](dh::Program& program) { return host.DrawFrame(program); };
        dh::headless::Runner runner(std::move(options), std::cout);
        int status = runner.Run(text);
        std::cout.flush();
        if (runner.stopped()) return 0;
        if (status != 0) return status;
        if (!runner.program().running()) runner.program().Boot();
        return host.Run(runner.program());
    }
#endif
    int status;
    {
        dh::headless::Runner runner(std::move(options), std::cout);
        status = runner.Run(text);
    }
    std::cout.flush();
    return status;
}
