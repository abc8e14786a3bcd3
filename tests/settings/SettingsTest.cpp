// Reading the settings file against the keys the program knows: a duration out of its range is an
// error naming the line; a wrong type or an unknown key is a warning naming the key and what is
// used instead; typed reads fall back on what is missing. And the shipped file reads cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/SettingKeys.h"
#include "platform/settings/Settings.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using Kind = KnownSetting::Kind;

const KnownSetting kKnown[] = {
    {"sim.wait", Kind::Seconds, 2, 0, 300},
    {"app.name", Kind::Text},
    {"flags.on", Kind::Flag, 1},
};

struct Loaded {
    std::optional<Settings> settings;
    std::string error;
};

Loaded LoadText(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / ("dh-settings-" + std::to_string(::getpid()) + ".toml");
    std::ofstream(file) << text;
    Loaded out;
    out.settings = Settings::Load(file, kKnown, out.error);
    fs::remove(file);
    return out;
}

TEST(SettingsTest, EachValueIsTakenWarnedAboutOrAnErrorOfItsLine) {
    struct Case {
        const char* toml;
        const char* error;    // in the error; null: the file loads
        const char* warning;  // in the one warning; null: none
        double wait;          // what "sim.wait" then reads as
    };
    const Case cases[] = {
        {"[sim]\nwait = 0.5\n", nullptr, nullptr, 0.5},
        {"[sim]\nwait = 300\n", nullptr, nullptr, 300},
        {"[sim]\nwait = 0\n", nullptr, nullptr, 0},
        {"[sim]\n\nwait = inf\n", ":3: \"sim.wait\" = inf is outside 0 … 300 seconds", nullptr, 0},
        {"[sim]\nwait = 1e308\n", ":2: \"sim.wait\" = 1e+308 is outside 0 … 300 seconds", nullptr, 0},
        {"[sim]\nwait = nan\n", ":2: \"sim.wait\" = nan is outside", nullptr, 0},
        {"[sim]\nwait = -0.5\n", ":2: \"sim.wait\" = -0.5 is outside", nullptr, 0},
        {"[sim]\nwait = 300.5\n", ":2: \"sim.wait\" = 300.5 is outside", nullptr, 0},
        {"[sim]\nwait = \"soon\"\n", nullptr,
         ":2: \"sim.wait\" should be a number of seconds, not text; using the default 2", 2},
        {"[sim]\nwait = true\n", nullptr, "\"sim.wait\" should be a number of seconds, not true or false", 2},
        {"[sim]\nwiat = 1\n", nullptr, ":2: unknown key \"sim.wiat\"; it is ignored", 2},
        {"[app]\nname = 5\n", nullptr, "\"app.name\" should be text in quotes, not a whole number; using the default \"\"", 2},
        {"[flags]\non = \"yes\"\n", nullptr, "\"flags.on\" should be true or false, not text; using the default true", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        const Loaded l = LoadText(c.toml);
        if (c.error) {
            EXPECT_FALSE(l.settings);
            EXPECT_NE(l.error.find(c.error), std::string::npos) << l.error;
            continue;
        }
        ASSERT_TRUE(l.settings) << l.error;
        const auto& warnings = l.settings->warnings();
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings[0];
        }
        EXPECT_DOUBLE_EQ(l.settings->GetSeconds(kKnown[0]), c.wait);
    }
    // The kept values read back as their kinds; a flag left out reads as its reader's default.
    const Loaded l = LoadText("[app]\nname = \"Rex\"\n[flags]\non = false\n");
    ASSERT_TRUE(l.settings) << l.error;
    EXPECT_EQ(l.settings->Get("app.name"), "Rex");
    EXPECT_FALSE(l.settings->GetBool("flags.on", true));
    EXPECT_EQ(l.settings->GetInt("app.name", 3), 3);  // not a whole number
}

TEST(SettingsTest, ADamagedLineIsLeftOutAndOnlyItsKeysFallBack) {
    struct Case {
        const char* toml;
        std::vector<const char*> warnings;  // each in the warning of its place, in order
        double wait;
        const char* name;
        bool on;
    };
    const Case cases[] = {
        {"[app]\nname = \"Rex\n[sim]\nwait = 5\n[flags]\non = false\n",
         {":2:", "; the line is left out: \"app.name\" uses its default \"\""}, 5, "", false},
        {"[app]\nname = \"Rex\"\n[sim]\nwait = = 5\n[flags]\non = false\n",
         {":4:", "the line is left out: \"sim.wait\" uses its default 2"}, 2, "Rex", false},
        // A damaged header takes its table's lines along: they would land in the table above.
        {"[app]\nname = \"Rex\"\n[sim\nwait = 5\n[flags]\non = false\n",
         {":3:", "the table is left out: \"sim.wait\" uses its default 2"}, 2, "Rex", false},
        {"[sim]\nwait = 5\nthis is = = not toml [\n[flags]\non = false\nname = [1,\n",
         {":3:", "the line is left out: \"sim.this is\" is not a key the program reads", ":6:",
          "the line is left out: \"flags.name\" is not a key the program reads"},
         5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        const Loaded l = LoadText(c.toml);
        ASSERT_TRUE(l.settings) << l.error;
        std::string all;
        for (const std::string& w : l.settings->warnings()) all += w + "\n";
        std::size_t at = 0;
        for (const char* part : c.warnings) {
            at = all.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << "\n" << all;
        }
        EXPECT_DOUBLE_EQ(l.settings->GetSeconds(kKnown[0]), c.wait);
        EXPECT_EQ(l.settings->Get("app.name"), c.name);
        EXPECT_EQ(l.settings->GetBool("flags.on", true), c.on);
    }
    // Where no line can be blamed (a list that never closes), the file stays an error with its place.
    const Loaded open = LoadText("[sim]\nwait = 5\nlist = [1,\n\n");
    EXPECT_FALSE(open.settings);
    EXPECT_NE(open.error.find(":"), std::string::npos) << open.error;
}

// Every key the game ships is known, so a player never sees a warning about the file we wrote.
TEST(SettingsTest, TheShippedFileReadsWithoutAWord) {
    std::string error;
    const auto shipped = Settings::Load(DH_SHIPPED_SETTINGS, settings::Known(), error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_TRUE(shipped->warnings().empty()) << shipped->warnings()[0];
    for (const KnownSetting& setting : settings::Known())
        EXPECT_TRUE(shipped->Has(setting.key)) << setting.key << " is read by the program but not in the file";
}

}  // namespace
}  // namespace dh
