// What the engagement services' tests share: a fresh store and data folder of the test's own, the
// simulated services installed with the device's clock set, the settings with the services' ids,
// the log kept as lines (errors apart), and runs of a one-scene game that can be ended and started
// again as a new process would be, with the simulation's answers delivered before each frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/DateText.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"

namespace dh::test {

class EngageWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-services-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        Settings settings;
        settings.Set("push.app_id_driving", "11111111-1111-4111-8111-111111111111");
        settings.Set("push.app_id_action_tapping_other", "77777777-7777-4777-8777-777777777777");
        for (int k = 1; k <= 10; ++k)
            settings.Set("gameservices.achievement_" + std::to_string(k), "ACHIEVEMENT-" + std::to_string(k));
        settings.Set("gameservices.leaderboard_best_score", "LEADERBOARD-BEST");
        Settings::SetCurrent(settings);
        sim_ = std::make_unique<sdk::sim::SimServices>();
        sim_->device().SetClock(*sdk::ParseIsoLocal("2026-12-23T10:00:00"));
        sim_->SetDataFolder(dir_);
        sdk::Services::Install(sim_->AsServices());
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            log.emplace_back(m);
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        End();
        sdk::Services::Install({});
        sim_.reset();
        Settings::SetCurrent(Settings{});
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Starts a run whose one scene `build` makes, and runs its first frame.
    void Run(std::function<void()> build) {
        End();
        RuntimeConfig config;
        config.scenes = {{"Start", std::move(build)}};
        config.backgroundLoadSeconds = 0;
        config.seed = 1;
        rt_ = std::make_unique<Runtime>(std::move(config));
        ASSERT_TRUE(rt_->LoadSceneNow(0));
        Frames(1);
    }
    // Ends the run as the program does: the runtime, then the services' run, then the statics.
    void End() {
        if (!rt_) return;
        rt_.reset();
        sim_->EndRun();
        ResetProcessStatics();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            sim_->Tick(kStep);
            sim_->Flush();
            rt_->Frame(kStep);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    bool Logged(std::string_view text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int Count(std::string_view text) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void ClearLog() {
        log.clear();
        errors.clear();
    }

    sdk::sim::SimServices& sim() { return *sim_; }
    std::vector<std::string> log, errors;

private:
    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<sdk::sim::SimServices> sim_;
    std::unique_ptr<Runtime> rt_;
    LogSink previous_;
};

}  // namespace dh::test
