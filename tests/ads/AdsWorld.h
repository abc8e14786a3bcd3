// What the ad manager's tests share: a fresh preferences store in a folder of the test's own, the
// log kept as lines (and the error lines apart), and, when the test ends, the runtime gone first and
// then every global the test set (settings, services, the networks' stand-in, per-run statics) put back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh::test {

class AdsWorld : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-ads-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            log.emplace_back(m);
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        rt_.reset();
        AdManager::SetNetworks(nullptr);
        sdk::Services::Install({});
        Settings::SetCurrent(Settings{});
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }

    // Starts a runtime of these scenes in the first of them and runs its first frame.
    void Start(std::vector<SceneDef> scenes) {
        rt_.reset();
        RuntimeConfig config;
        config.scenes = std::move(scenes);
        config.backgroundLoadSeconds = 0;
        config.seed = 1;
        rt_ = std::make_unique<Runtime>(std::move(config));
        ASSERT_TRUE(rt_->LoadSceneNow(0));
        Frames(1);
        ASSERT_NE(AdManager::instance, nullptr);
    }

    AdManager& am() { return *AdManager::instance; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(kStep);
    }
    // Runs frames until the game clock reaches `t` seconds.
    void Until(double t) {
        while (Time::time() < t) rt_->Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    int Count(std::string_view line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    bool Logged(std::string_view line) const { return Count(line) > 0; }

    std::vector<std::string> log, errors;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    LogSink previous_;
    std::unique_ptr<Runtime> rt_;
};

}  // namespace dh::test
