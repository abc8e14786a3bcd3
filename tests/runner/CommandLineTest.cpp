// The command line as a person types it: what runs, and what ends at once with status 2 and a
// message that names the option and what is wrong with its value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// Runs each row of a table through ParseCommandLine and compares the outcome, then parses one
// accepted line and reads the options it yields. The rows need a real file and a real folder on
// disk, because several messages depend on which of the two a path turns out to be.
TEST(CommandLineTest, ValuesThatCannotBeMeantEndWithStatus2) {
    // The process id keeps two test programs running at once out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("dh-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Neither "new" nor "data" is ever created, which the last check of the test relies on.
    const std::string folder = dir.string(), file = (dir / "script.scn").string(),
                      missing = (dir / "new" / "data").string();
    // The unnamed stream closes at the end of this statement, so the script is on disk before any
    // row is parsed.
    std::ofstream(file) << "boot\n";

    struct Case {
        std::vector<std::string> args;
        bool hasDesktop;
        int status;          // -1: it runs
        std::string said;    // in the message (standard error), or in the help
    };
    // The seed rows sit on both sides of the 64-bit limit: 18446744073709551615 is the largest
    // unsigned value and runs, one more is refused, and so is -1.
    const Case cases[] = {
        {{"--headless", "--scenario", file, "--data-dir", ""}, false, 2, "--data-dir needs a folder, not an empty name"},
        {{"--headless", "--scenario", file, "--data-dir", "  "}, false, 2, "--data-dir needs a folder"},
        {{"--headless", "--scenario", file, "--data-dir", file}, false, 2, "--data-dir '" + file + "' is a file, not a folder"},
        {{"--headless", "--scenario", folder}, false, 2, "--scenario '" + folder + "' is a folder, not a file"},
        {{"--headless", "--scenario", ""}, false, 2, "--scenario needs a file, not an empty name"},
        {{"--headless", "--scenario", file, "--settings", folder}, false, 2, "--settings '" + folder + "' is a folder"},
        {{"--headless", "--scenario", file, "--settings", "\t"}, false, 2, "--settings needs a file"},
        {{"--screenshot", ""}, true, 2, "--screenshot needs a file"},
        {{"--headless", "--scenario", file, "--seed", "-1"}, false, 2, "--seed takes a whole number"},
        {{"--headless", "--scenario", file, "--seed", "18446744073709551616"}, false, 2, "--seed takes a whole number"},
        {{"--headless", "--scenario", file, "--data-dir"}, false, 2, "--data-dir needs a value"},
        {{"--headless"}, false, 2, "--headless needs --scenario FILE"},
        {{"--headless", "--scenario", file, "--size", "800x600"}, true, 2, "the window options do not go with --headless"},
        {{"--size", "800x60"}, true, 2, "--size takes WIDTHxHEIGHT"},
        {{"--scenario", file}, false, 2, "this build has no desktop window"},
        {{"--fly"}, true, 2, "unknown option '--fly'"},
        {{"--help"}, false, 0, "3 the script ran to its end but some of the\ngame's progress could not be saved"},
        {{"--has-desktop"}, false, 1, ""},
        {{"--has-desktop"}, true, 0, ""},
        {{"--headless", "--scenario", "-", "--data-dir", missing, "--seed", "18446744073709551615"}, false, -1, ""},
        {{"--scenario", file, "--size", "800x600", "--no-vsync"}, true, -1, ""},
        {{"--windowed"}, true, -1, ""},
        {{"--windowed", "--fullscreen"}, true, 2, "--fullscreen and --windowed exclude each other"},
        {{"--help"}, false, 0, "--windowed          keep a window"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "] ";
        SCOPED_TRACE(line);
        // These views point into the strings of the row, which outlive both the call and the
        // checks on its result.
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        const ParsedCommandLine p = ParseCommandLine(args, c.hasDesktop);
        // An accepted line must leave both texts empty, and it has no exit status worth comparing,
        // so the loop moves on.
        if (c.status < 0) {
            EXPECT_TRUE(p.run) << p.err;
            EXPECT_TRUE(p.err.empty() && p.out.empty());
            continue;
        }
        EXPECT_FALSE(p.run);
        EXPECT_EQ(p.status, c.status);
        // Help is looked for in the normal output, any other ending in the error text. The
        // --has-desktop rows expect an empty text, which find locates at position 0 in any string,
        // so for them only the status counts.
        const std::string& said = c.status == 0 ? p.out : p.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. Status 1 is an answer rather than a complaint and needs none.
        if (c.status == 2) {
            EXPECT_EQ(p.err.rfind("dinohaul: ", 0), 0u) << p.err;
        }
    }

    // What a run takes from its options.
    const std::vector<std::string_view> args = {"--headless", "--scenario", "-", "--data-dir", missing, "--seed", "9"};
    const ParsedCommandLine p = ParseCommandLine(args, false);
    ASSERT_TRUE(p.run);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scenario, "-");
    EXPECT_EQ(p.options.dataDir, fs::path(missing));
    EXPECT_EQ(p.options.seed, 9u);
    // This has to come before the clean-up, since afterwards the path would be gone whatever the
    // parser had done.
    EXPECT_FALSE(fs::exists(missing)) << "parsing makes nothing";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dh
