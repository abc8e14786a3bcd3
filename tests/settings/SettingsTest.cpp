// Typed reads of the settings file: a value that is missing or does not fit its type reads as the
// caller's fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/Settings.h"

namespace dh {
namespace {

TEST(SettingsTest, TypedReadsFallBackOnMissingOrMalformedValues) {
    const auto file = std::filesystem::temp_directory_path() / "dh-settings-typed.toml";
    {
        std::ofstream out(file);
        out << "[sim]\nload_seconds = 0.5\nwhole = 2\nnegative = -1.0\nwords = \"soon\"\ntrailing = \"1.5s\"\n"
               "[flags]\non = true\ncount = 7\n";
    }
    std::string error;
    const auto settings = Settings::Load(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(settings) << error;
    const struct {
        const char* key;
        double seconds;
    } cases[] = {{"sim.load_seconds", 0.5}, {"sim.whole", 2},    {"sim.negative", 9},
                 {"sim.words", 9},          {"sim.trailing", 9}, {"sim.missing", 9}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(settings->GetSeconds(c.key, 9), c.seconds) << c.key;
    EXPECT_TRUE(settings->GetBool("flags.on"));
    EXPECT_TRUE(settings->GetBool("flags.count", true));  // not a flag
    EXPECT_EQ(settings->GetInt("flags.count"), 7);
    EXPECT_EQ(settings->GetInt("sim.load_seconds", 3), 3);  // not a whole number
}

}  // namespace
}  // namespace dh
