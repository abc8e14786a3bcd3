// The runner's network commands in-process: the loopback document host it serves, frames paced to
// real time while a transfer is in flight, and a script that goes on after the game quit.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/headless/DocHostServer.h"
#include "app/headless/ScenarioRunner.h"
#include "platform/runtime/ProcessStatic.h"

namespace dh::headless {
namespace {

using namespace std::chrono_literals;

class NetCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-netcmd-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "host" / "ads2018");
        std::filesystem::create_directories(dir_ / "outside");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }
    // Runs a script against the game with the test's folder as the script's folder.
    int Run(const std::string& script, std::string& out) {
        RunnerOptions options;
        options.program.dataDir = dir_ / "data";
        options.program.settings.Set("app.identifier", "com.dinohaul.game");
        options.program.backgroundLoadSeconds = 0;
        options.scriptDir = dir_;
        std::ostringstream text;
        int status = 0;
        {
            Runner runner(std::move(options), text);
            status = runner.Run(script);
        }
        out = text.str();
        return status;
    }
    std::filesystem::path dir_;
};

TEST_F(NetCommandsTest, TheDocumentHostServesItsFolderAndNothingOutsideIt) {
    Write("host/ads2018/doc.xml", "<a href=\"{host}img/x.png\"/>");
    Write("host/page.html", "{host}");
    Write("outside/secret.txt", "secret");
    std::filesystem::create_symlink(dir_ / "outside" / "secret.txt", dir_ / "host" / "link.txt");
    std::string error;
    auto host = DocHostServer::Start(dir_ / "host", error);
    ASSERT_NE(host, nullptr) << error;
    const std::string base = host->BaseAddress();
    httplib::Client client(base.substr(0, base.size() - 1));
    auto doc = client.Get("/ads2018/doc.xml");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->status, 200);
    EXPECT_EQ(doc->body, "<a href=\"" + base + "img/x.png\"/>");  // only .xml files have {host} replaced
    EXPECT_EQ(client.Get("/page.html")->body, "{host}");
    for (const char* path : {"/missing.xml", "/../outside/secret.txt", "/%2e%2e/outside/secret.txt", "/link.txt", "/"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    EXPECT_EQ(DocHostServer::Start(dir_ / "outside" / "secret.txt", error), nullptr);
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

TEST_F(NetCommandsTest, WhileADocumentIsOnItsWayFramesKeepToRealTime) {
    Write("host/ads2018/allcomman.xml", "<GameData/>");
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run("dochost host\n"
                  "dochost delay 0.5\n"
                  "prefs set-string IsGotWelcomeGift true\n"
                  "boot\n"
                  "until-log \"---------- ReadingXmlData\" 10\n",
                  out),
              0)
        << out;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, 0.5);
    // The game went on with its frames while the document was on its way, rather than waiting for it
    // inside one frame: its clock moved on by several frames. Frames slower than a sixtieth of a
    // second (a sanitizer on a busy machine took a tenth each) let the clock fall behind real time,
    // never ahead of it, so only a few frames are sure.
    const std::size_t line = out.find("] ---------- ReadingXmlData");
    ASSERT_NE(line, std::string::npos) << out;
    const double stamp = std::stod(out.substr(out.rfind('[', line) + 1));
    EXPECT_GE(stamp, 3 / 60.0) << out;
    // Nor does the clock run ahead of real time while it waits (on a busy machine the answer may
    // come later than asked, so the bound is what really passed).
    EXPECT_LE(stamp, wall + 0.1) << out;
}

TEST_F(NetCommandsTest, AfterTheGameQuitOnlyChecksDumpAndRestartMayFollow) {
    std::string out;
    EXPECT_EQ(Run("net offline\nprefs set-string IsGotWelcomeGift true\nboot\nframes 2\n"
                  "webview report ExitApp\nexpect quit\ndump\nexpect prefs IsGotWelcomeGift true\nframes 1\n",
                  out),
              2);
    EXPECT_NE(out.find("# ERROR line 9: the game has quit; only checks, dump and restart may follow"),
              std::string::npos)
        << out;
    EXPECT_EQ(Run("net offline\nboot\nframes 1\nexpect quit\n", out), 1);
    EXPECT_NE(out.find("# FAILED line 4: the game to have asked to quit; it has not"), std::string::npos) << out;
    EXPECT_EQ(Run("net offline\nprefs set-string IsGotWelcomeGift true\nboot\nframes 2\nwebview report ExitApp\n"
                  "restart\nframes 2\nexpect webview none\nexpect webview-call showExitView\n",
                  out),
              1);
    EXPECT_NE(out.find("a call of showExitView since the last check; there were none"), std::string::npos) << out;
}

}  // namespace
}  // namespace dh::headless
