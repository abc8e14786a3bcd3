// dinohaul: the game's entry point. With --headless it plays a scenario script with no window.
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
        "  --version           print the version\n"
        "  -h, --help          print this help\n"
        "\n"
        "Exit status with --headless: 0 the script ran to its end, 1 a check failed,\n"
        "2 the script or the options are wrong.\n"
        "The scenario commands are described in docs/SCENARIOS.md.\n",
        kVersion, dh::Program::DefaultDataDir().string().c_str());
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
            return 1;  // the desktop window is not part of this build yet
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

    if (!headless) {
        std::fprintf(stderr,
                     "dinohaul: this build has no desktop window yet; play a scenario with\n"
                     "  dinohaul --headless --scenario FILE\n");
        return 2;
    }
    if (scenario.empty()) return Usage("--headless needs --scenario FILE");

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
    if (scenario == "-") {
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
    int status;
    {
        dh::headless::Runner runner(std::move(options), std::cout);
        status = runner.Run(text);
    }
    std::cout.flush();
    return status;
}
