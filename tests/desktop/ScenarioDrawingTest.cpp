// The runner hands every frame it steps to its host (the window draws it), and a host that ends
// the run stops the script there: no later line runs and no check counts. With no such host the
// script runs as it always does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "app/headless/ScenarioRunner.h"

namespace dh::headless {
namespace {

class ScenarioDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("dh-scenario-drawing-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    RunnerOptions Options() {
        RunnerOptions o;
        o.program.dataDir = dir_;
        o.program.scenes = [] { return std::vector<SceneDef>{{"Empty", [] {}}}; };
        return o;
    }

    std::filesystem::path dir_;
};

TEST_F(ScenarioDrawingTest, EveryStepReachesTheHost) {
    RunnerOptions o = Options();
    int frames = 0;
    double lastClock = -1;
    bool clockRose = true;
    o.afterFrame = [&](Program& p) {
        ++frames;
        const double clock = p.runtime() ? p.runtime()->clock().time : 0;
        clockRose = clockRose && clock > lastClock;
        lastClock = clock;
        return true;
    };
    std::ostringstream out;
    Runner runner(std::move(o), out);
    EXPECT_EQ(runner.Run("boot\nframes 5\nwait-real 0.1\n"), 0) << out.str();
    EXPECT_EQ(frames, 5 + 6);
    EXPECT_TRUE(clockRose);
    EXPECT_FALSE(runner.stopped());
}

TEST_F(ScenarioDrawingTest, AHostThatEndsTheRunStopsTheScript) {
    const char* script = "boot\nframes 10\nexpect scene Elsewhere\n";
    {
        std::ostringstream out;
        Runner runner(Options(), out);
        EXPECT_EQ(runner.Run(script), 1);  // the check fails when the script runs on
    }
    RunnerOptions o = Options();
    int frames = 0;
    o.afterFrame = [&](Program&) { return ++frames < 3; };
    std::ostringstream out;
    Runner runner(std::move(o), out);
    EXPECT_EQ(runner.Run(script), 0);
    EXPECT_TRUE(runner.stopped());
    EXPECT_EQ(frames, 3);
    EXPECT_NE(out.str().find("# STOPPED line 2: the host ended the run\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("PASSED"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace dh::headless
