// The invariants against the store as the game would leave it, frame after frame.
#include "app/headless/Invariants.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <variant>

#include "app/Program.h"
#include "platform/store/PrefsStore.h"

namespace dh {
namespace {

using Value = std::optional<PrefsStore::Value>;  // empty: the key is deleted

// One write to the store and the verdict expected right after it. The expected text need only
// occur somewhere in the report.
struct Frame {
    const char* key;
    Value value;
    const char* broken;  // what the check after this write reports ("" when all holds)
};

// Holds a real Program on a scratch folder, with no scenes, because the checks here need only its
// store and the error lines handed to them. Play does the writing and checking for most tests.
class InvariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-invariants-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        ProgramOptions options;
        options.dataDir = dir_;
        options.scenes = [] { return std::vector<SceneDef>{}; };
        program_.emplace(std::move(options));
    }
    void TearDown() override {
        // The program goes before its folder, so its store is not left working on files already
        // removed.
        program_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Plays the writes one frame each; every check must report what the frame says.
    void Play(std::initializer_list<Frame> frames) {
        // A fresh watcher remembers no earlier values, so several Play calls in one test do not
        // affect each other, and emptying the store below does not count as lost progress.
        headless::Invariants watch;
        PrefsStore& store = program_->store();
        for (auto& [key, value] : store.All()) store.DeleteKey(key);
        for (const Frame& f : frames) {
            if (!f.value)
                store.DeleteKey(f.key);
            else if (const int* i = std::get_if<int>(&*f.value))
                store.SetInt(f.key, *i);
            else
                store.SetString(f.key, std::get<std::string>(*f.value));
            const std::string broken = watch.Check(*program_, {});
            // A first character of zero means the expected text is empty, so the report must be
            // empty as well.
            if (*f.broken == 0)
                EXPECT_EQ(broken, "") << f.key;
            else
                EXPECT_NE(broken.find(f.broken), std::string::npos) << f.key << ": " << broken;
            // Play ends at the first broken rule, so a frame that expects a report has to be the
            // last in its list.
            if (!broken.empty()) return;
        }
    }

    std::filesystem::path dir_;
    std::optional<Program> program_;
};

using S = std::string;

// The earlier frames set the value that the last one falls short of. In the CarsUnlocked run the
// fourth character turns from '0' to '1' and back, and only the way back is reported.
TEST_F(InvariantsTest, ProgressOnlyGrows) {
    Play({{"UnlockedLevels", 1, ""}, {"UnlockedLevels", 4, ""}, {"UnlockedLevels", 3, "went from 4 to 3"}});
    Play({{"UnlockedLevels", 2, ""}, {"UnlockedLevels", std::nullopt, "it was 2 and is gone"}});
    Play({{"CarsUnlocked", S("1000000000"), ""},
          {"CarsUnlocked", S("1001000000"), ""},
          {"CarsUnlocked", S("1000000000"), "never to lose a '1'; it went from \"1001000000\" to \"1000000000\""}});
    Play({{"UnlockTexture3", S("10000"), ""}, {"UnlockTexture3", std::nullopt, "\"UnlockTexture3\" to stay"}});
}

// Each run fails on its first frame, so these rules need no earlier value. "100000000" is one
// character short of ten, while "10020" has the right length but contains a '2'.
TEST_F(InvariantsTest, FlagStringsKeepTheirShape) {
    Play({{"CarsUnlocked", S("100000000"), "as 10 characters of '0' and '1'; it holds \"100000000\""}});
    Play({{"UnlockTexture10", S("10020"), "\"UnlockTexture10\" as 5 characters"}});
    Play({{"UnlockTexture1", 1, "holding a text; it holds the number 1"}});
    Play({{"UnlockedLevels", S("3"), "holding a number"}});
}

// Zero itself passes, so the limit lies between 0 and -1.
TEST_F(InvariantsTest, TheBalanceNeverGoesBelowZero) {
    Play({{"TotalCoins", 0, ""}, {"TotalCoins", 2500, ""}, {"TotalCoins", -1, "\"TotalCoins\" holds -1"}});
}

// Calls Check directly, because Play always passes an empty list of error lines. The store is as
// SetUp left it, so the first call also shows that a new program breaks no rule.
TEST_F(InvariantsTest, OnlyTheDesignsOwnErrorLinesPass) {
    headless::Invariants watch;
    EXPECT_EQ(watch.Check(*program_, {"Playarea CarIndex::::3", "------- Wait for addelay or Ads Not Activated"}), "");
    EXPECT_NE(watch.Check(*program_, {"Timed call failed: boom"}).find("\"Timed call failed: boom\""), std::string::npos);
}

}  // namespace
}  // namespace dh
