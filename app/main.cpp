// dinohaul: the game's entry point. It plays in a window (the desktop host, when built in); with
// --headless it plays a scenario script with no window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "app/Program.h"
#include "app/SettingKeys.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/settings/Settings.h"

#ifdef DH_HAS_DESKTOP
#include "app/desktop/DesktopHost.h"
#include "app/desktop/SessionRecorder.h"
#endif

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::filesystem::absolute(argv0).parent_path();
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "dinohaul: %s\nTry 'dinohaul --help'.\n", message.c_str());
    return 2;
}

#ifdef DH_HAS_DESKTOP
constexpr bool kHasDesktop = true;
#else
constexpr bool kHasDesktop = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    dh::ParsedCommandLine parsed = dh::ParseCommandLine(args, kHasDesktop);
    std::fputs(parsed.out.c_str(), stdout);
    std::fputs(parsed.err.c_str(), stderr);
    if (!parsed.run) return parsed.status;
    const dh::CommandLine& cli = parsed.options;
    const bool headless = cli.headless;
    const std::string& scenario = cli.scenario;

    // Settings: the file given, else the one next to the program.
    std::filesystem::path settingsPath =
        cli.settingsFile.empty() ? ExecutableDir(argv[0]) / "settings.toml" : cli.settingsFile;
    dh::Settings settings;
    if (!cli.settingsFile.empty() || std::filesystem::exists(settingsPath)) {
        std::string error;
        auto loaded = dh::Settings::Load(settingsPath, dh::settings::Known(), error);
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

    // One program on a data folder at a time. A folder given that cannot be used is an error of
    // the options; the default one only costs the saving, which the store reports on screen.
    const std::filesystem::path dataDir = cli.dataDir.empty() ? dh::Program::DefaultDataDir() : cli.dataDir;
    dh::DataFolderLock::Result locked;
    std::string lockMessage;
    const auto lock = dh::DataFolderLock::Take(dataDir, locked, lockMessage);
    if (locked == dh::DataFolderLock::Result::InUse ||
        (locked == dh::DataFolderLock::Result::Unusable && !cli.dataDir.empty())) {
        std::fprintf(stderr, "dinohaul: %s\n", lockMessage.c_str());
        return 2;
    }

    dh::headless::RunnerOptions options;
    options.program.dataDir = dataDir;
    options.program.settings = std::move(settings);
    options.program.seed = cli.seed;
    // The bundled document host travels with the program, like the settings.
    options.program.docHost = ExecutableDir(argv[0]) / "dochost";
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
        window.width = cli.width;
        window.height = cli.height;
        window.vsync = cli.vsync;
        window.fullScreen = cli.fullScreen;
        window.windowed = cli.windowed;
        window.msaa = cli.msaa;
        window.screenshot = cli.screenshot;
        window.frames = cli.frames;
        window.endAfterFrames = cli.screenshot.empty() && cli.framesGiven ? cli.frames : 0;
        window.soundsDir = ExecutableDir(argv[0]) / "sounds";
        window.fontsDir = ExecutableDir(argv[0]) / "fonts";
        window.reportsDir = dataDir / "reports";
        // A session the player plays is recorded, from the saved game it begins with, so that it
        // replays headless to the same log; a scenario played in the window is its own record.
        std::unique_ptr<dh::desktop::SessionRecorder> recorder;
        std::chrono::local_seconds deviceClock{};
        if (scenario.empty()) {
            if (options.program.seed == 0) options.program.seed = std::random_device{}() | 1ull;
            // The machine's local time now, to the second.
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            deviceClock = std::chrono::local_seconds(std::chrono::seconds(timegm(&local)));
            const std::filesystem::path file =
                cli.record.empty() ? dh::desktop::SessionRecorder::NextInDataFolder(dataDir) : cli.record;
            std::string error;
            recorder = dh::desktop::SessionRecorder::Start(file, dataDir, options.program.seed, deviceClock,
                                                           cli.settingsFile.string(), error);
            if (!recorder) std::fprintf(stderr, "dinohaul: the session is not recorded: %s\n", error.c_str());
            window.recorder = recorder.get();
        }
        dh::desktop::DesktopHost host(window);
        std::string error;
        if (!host.Open(error)) {
            std::fprintf(stderr, "dinohaul: %s\n", error.c_str());
            return 2;
        }
        if (scenario.empty()) {
            dh::Program program(std::move(options.program));
            // The device's clock runs on from the session's start with the game's own time, as a
            // replay's does.
            program.services().device().SetClock(deviceClock);
            if (recorder) recorder->Line("boot");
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
        // The game asked to quit: the window closes with it.
        if (runner.quit()) return status;
        // Unsaved progress (3) is on the window's panel too; the player may still play on.
        if (status != 0 && status != 3) return status;
        if (!runner.program().running()) runner.program().Boot();
        const int played = host.Run(runner.program());
        return played != 0 ? played : status;
    }
#endif
    int status;
    {
        options.program.drawn = false;  // no window: nothing is drawn
        dh::headless::Runner runner(std::move(options), std::cout);
        status = runner.Run(text);
    }
    std::cout.flush();
    return status;
}
