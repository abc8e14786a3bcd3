// The session recorder without a window: what a host feeds the input state, frame times of any
// value and the world's lines go into a script that the runner replays to the same log, bit for
// bit; and the data folder keeps the last few recordings.
#include "app/desktop/SessionRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Program.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::desktop {
namespace {

namespace fs = std::filesystem;

// Logs every frame what it read of the input, to the last bit of each number.
class InputEcho : public Behaviour<InputEcho> {
public:
    // The %a conversion writes a floating-point number in hexadecimal without rounding, so two
    // equal log lines mean equal values down to the last bit. That lets the replay test compare
    // plain text. A decimal format with few digits would hide small drift.
    void Update() override {
        const Input& in = CurrentInput();
        char line[256];
        for (const Touch& t : in.touches()) {
            std::snprintf(line, sizeof line, "touch %d phase %d at %a %a", t.fingerId, static_cast<int>(t.phase),
                          static_cast<double>(t.position.x), static_cast<double>(t.position.y));
            Log(line);
        }
        for (const std::string& k : in.keysDown()) Log("key down ", k);
        if (in.backKeyDown()) Log("back");
        // The unscaled frame time is logged along with the input, so a replay that steps by a
        // slightly different time fails the comparison even when the input matches.
        std::snprintf(line, sizeof line, "dt %a pointer %d %a axes %a %a stick %a scroll %a",
                      static_cast<double>(Time::unscaledDeltaTime()), in.primaryPointerHeld() ? 1 : 0,
                      static_cast<double>(in.pointerPosition().x), static_cast<double>(in.GetAxis("Mouse X")),
                      static_cast<double>(in.GetAxis("Mouse Y")), static_cast<double>(in.GetAxis("Pad Stick X")),
                      static_cast<double>(in.scroll()));
        Log(line);
    }
};

// Both the recorded program and the replay build their scene from this one function, so a
// difference between the logs can't come from the scene.
std::vector<SceneDef> EchoScenes() {
    return {{"Echo", [] { GameObject::Create("Echo")->AddComponent<InputEcho>(); }}};
}

class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("dh-recorder-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(SessionRecorderTest, ASessionReplaysToTheSameLogBitForBit) {
    const fs::path file = root_ / "rec" / "session.scn";
    {
        // This scope destroys the recorder and the program before the script and its log are read
        // back below.
        std::string error;
        // The seed given here must equal options.seed below: the script carries it to the replay,
        // whose options set none.
        auto recorder = SessionRecorder::Start(file, root_ / "data", 77,
                                               std::chrono::local_seconds(std::chrono::seconds(1'800'000'000)), "",
                                               error);
        ASSERT_TRUE(recorder) << error;
        ProgramOptions options;
        options.dataDir = root_ / "data";
        options.scenes = EchoScenes;
        options.seed = 77;
        Program program(options);
        // The boot line is written by hand, before the program boots. The recorder is attached
        // only afterwards, once there is a booted program to follow.
        recorder->Line("boot");
        program.Boot();
        recorder->Attach(&program);
        Input& in = program.runtime()->input();
        auto frame = [&](double seconds) {
            // The recorder is told of a frame before the program runs it, so the input fed since
            // the last frame and this frame's length precede what the frame logs.
            recorder->Frame(seconds);
            program.Frame(seconds);
        };
        frame(1.0 / 60);
        in.TouchBegin(1, {123.456789f, 0.1f});
        in.SetPrimaryPointer(true, {123.456789f, 0.1f});
        in.SetKey("left shift", true, InputDevice::Keyboard);
        in.SetAxis("Pad Stick X", 1.0f / 3, InputDevice::Controller);
        frame(0.0123456789);
        in.TouchMove(1, {1e-7f, 1079.99994f});
        in.SetPointerAxes(-0.3f, 2.5e-3f);
        in.PressBack();
        in.AddScroll(-1.5f);
        frame(0.0123456789);
        frame(0.25);
        in.TouchEnd(1);
        in.SetPrimaryPointer(false, {1e-7f, 1079.99994f});
        in.SetKey("left shift", false, InputDevice::Keyboard);
        frame(1e-6);
        frame(1.0 / 60);
        // The program is declared after the recorder and so is destroyed first. Detaching here
        // keeps the recorder from holding a pointer to a dead program.
        recorder->Attach(nullptr);
    }
    std::ifstream script(file);
    std::stringstream text;
    text << script.rdbuf();
    // Numbers are expected as short decimals that still read back to the same float: 123.456789f
    // has no exact float, and 123.45679 is enough to name the nearest one.
    for (const char* line : {"seed 77", "feed touch-begin 1 123.45679 0.1", "feed key \"left shift\" down keyboard",
                             "frame-time 0.0123456789", "frame-time 1e-06", "feed axes -0.3 0.0025"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();

    headless::RunnerOptions options;
    // The replay starts from a data folder of its own, so nothing the recorded run saved can leak
    // into it.
    options.program.dataDir = root_ / "replay";
    options.program.scenes = EchoScenes;
    options.scriptDir = file.parent_path();
    std::ostringstream out;
    int status;
    {
        headless::Runner runner(options, out);
        status = runner.Run(text.str());
    }
    EXPECT_EQ(status, 0) << out.str();
    std::string replayed;
    std::istringstream lines(out.str());
    // Only lines that open with a bracket are compared; anything else the runner prints is
    // dropped. Each kept line gets its newline back, since getline strips it.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with('[')) replayed += line + "\n";
    std::ifstream log(file.string() + ".log");
    std::stringstream recorded;
    recorded << log.rdbuf();
    // Without this check, two empty logs would compare equal and the test would pass with nothing
    // recorded.
    EXPECT_NE(recorded.str().find("touch 1 phase 0 at"), std::string::npos) << recorded.str();
    EXPECT_EQ(replayed, recorded.str());
}

TEST_F(SessionRecorderTest, TheDataFolderKeepsTheLastFiveSessions) {
    const fs::path recordings = root_ / "data" / "recordings";
    fs::create_directories(recordings);
    // The last digit of the name rises with i, so session 1 is the oldest and session 7 the
    // newest.
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "session-20260101-00000" + std::to_string(i) + ".scn";
        std::ofstream(recordings / name) << "boot\n";
        std::ofstream(recordings / (name + ".log")) << "";
        fs::create_directories(recordings / (name + ".start"));
    }
    // The limit of five counts the session about to start, so four of the seven old ones stay and
    // sessions 1 to 3 go. Four sessions with three entries each make the 12 expected below.
    const fs::path next = SessionRecorder::NextInDataFolder(root_ / "data", 5);
    EXPECT_EQ(next.parent_path(), recordings);
    EXPECT_TRUE(next.filename().string().starts_with("session-")) << next;
    // The call only picks a name; it must not create the file or return one already taken.
    EXPECT_FALSE(fs::exists(next));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(recordings)) left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Once sorted, the oldest session left comes
    // first, and its script precedes its log and start folder because its name is a prefix of
    // theirs.
    std::sort(left.begin(), left.end());
    // Room for the new one: the four newest stay, each with its log and its saved game.
    ASSERT_EQ(left.size(), 12u);
    EXPECT_EQ(left.front(), "session-20260101-000004.scn");
    // The saved game is a folder, so dropping a session has to remove a directory as well as two
    // files.
    EXPECT_FALSE(fs::exists(recordings / "session-20260101-000003.scn.start"));
}

}  // namespace
}  // namespace dh::desktop
