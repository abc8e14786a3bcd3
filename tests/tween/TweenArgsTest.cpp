// Tween parameters: the hash form and the setters say the same thing, and bad names or values are
// logged and skipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/tween/TweenArgs.h"
#include "tests/tween/TweenTestSupport.h"

namespace dh {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks that two ways of filling a TweenArgs agree: a list of name and value pairs, and chained
// setters. Problems are logged while the argument object is being built, so an ErrorCapture stands
// before the objects whose errors it has to see. The first test compares the two results field by
// field. The second matches each bad entry to its log line by position, then checks that the
// remaining fields kept their defaults.
TEST(TweenArgsTest, TheHashFormSetsWhatTheSettersSet) {
    float heard = 0;
    test::ErrorCapture errors;
    TweenArgs hash{{"x", -800},         {"y", 2.5f},          {"z", 3.0},          {"from", 1},
                   {"to", 9},           {"time", 0.5},        {"delay", 0.1},      {"islocal", true},
                   {"easetype", "SPRING"}, {"ignoretimescale", true}, {"onupdate", [&](float v) { heard = v; }}};
    TweenArgs chain = TweenArgs().X(-800).Y(2.5f).Z(3).From(1).To(9).Time(0.5f).Delay(0.1f).IsLocal(true).Ease(
        Ease::Spring).IgnoreTimeScale(true);
    EXPECT_THAT(errors.lines, IsEmpty());
    EXPECT_EQ(hash.x, chain.x);
    EXPECT_EQ(hash.y, chain.y);
    EXPECT_EQ(hash.z, chain.z);
    EXPECT_EQ(hash.from, chain.from);
    EXPECT_EQ(hash.to, chain.to);
    EXPECT_EQ(hash.time, chain.time);
    EXPECT_EQ(hash.delay, chain.delay);
    EXPECT_EQ(hash.isLocal, chain.isLocal);
    EXPECT_EQ(hash.ease, chain.ease);
    EXPECT_EQ(hash.ignoreTimeScale, chain.ignoreTimeScale);
    ASSERT_TRUE(hash.onUpdate);
    hash.onUpdate(4);
    EXPECT_EQ(heard, 4);
    // The two forms also cross over: the hash takes the enum value, and the setter takes a name.
    EXPECT_EQ((TweenArgs{{"easetype", Ease::Linear}}.ease), Ease::Linear);
    EXPECT_EQ(TweenArgs().Ease("easeInOutBack").ease, Ease::EaseInOutBack);
}

TEST(TweenArgsTest, BadNamesAndValuesAreLoggedAndSkipped) {
    struct Case {
        TweenArgs args;
        const char* logged;
        float time = 1;  // what the time reads after the bad value
    };
    test::ErrorCapture errors;
    std::vector<Case> cases;
    cases.push_back({TweenArgs{{"easetype", "wobble"}}, "'wobble' is not known"});
    cases.push_back({TweenArgs{{"position", 3}}, "'position' is not known"});
    cases.push_back({TweenArgs{{"x", "left"}}, "'x' wants a number"});
    cases.push_back({TweenArgs{{"islocal", 1}}, "'islocal' wants true or false"});
    cases.push_back({TweenArgs{{"onupdate", 5}}, "'onupdate' wants a callback"});
    // The one case here whose bad value still changes its field: -2 leaves time at 0, not at the
    // default 1.
    cases.push_back({TweenArgs{{"time", -2}}, "time -2 is not a length of time", 0});
    cases.push_back({TweenArgs().Delay(std::nanf("")), "delay"});
    // Exactly one line per case, because the loop below pairs errors.lines[i] with cases[i].
    ASSERT_EQ(errors.lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].logged);
        EXPECT_THAT(errors.lines[i], HasSubstr(cases[i].logged));
        // Nothing else of the bad value got in: the rest are still the defaults.
        const TweenArgs& a = cases[i].args;
        EXPECT_EQ(a.ease, Ease::EaseOutExpo);
        EXPECT_FALSE(a.x || a.isLocal || a.onUpdate);
        EXPECT_EQ(a.time, cases[i].time);
        EXPECT_EQ(a.delay, 0.0f);
    }
}

}  // namespace
}  // namespace dh
