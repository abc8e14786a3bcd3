// The program's command line: what each option means, the checks of its values, and the help text.
// Parsing touches nothing but the file system's answers about the paths it is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace dh {

struct CommandLine {
    bool headless = false;
    std::string scenario;                // empty: none; "-": standard input
    std::filesystem::path dataDir;       // empty: the user's data folder
    std::filesystem::path settingsFile;  // empty: settings.toml next to the program
    std::uint64_t seed = 0;
    // The window's options.
    std::string screenshot;
    std::filesystem::path record;  // empty: the session goes to the data folder's recordings
    bool framesGiven = false;      // --frames on its own ends the window after that many frames
    int frames = 30, width = 1280, height = 720, msaa = -1;
    bool vsync = true, fullScreen = false, windowed = false;
};

// Either the options to run with, or the program's whole answer: an exit status with what to print
// (help, the version, or what is wrong with the options).
struct ParsedCommandLine {
    bool run = false;
    CommandLine options;
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// `args` without the program's name. `hasDesktop`: whether this build has the window.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args, bool hasDesktop);

std::string HelpText();

}  // namespace dh
