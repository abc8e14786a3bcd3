// A headless world for the ad networks' adapter: a runtime with one AdController, the simulated
// networks installed, and frames stepped the way the program steps them (the simulation's clock
// first, its events delivered, then the game's frame unless a full-screen ad pauses it).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/AdController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/settings/Settings.h"

namespace dh::test {

// Puts the real adapter on simulated networks and records what it reports. The constructor
// installs the log sink, settings and services before creating the component, and the destructor
// takes the runtime down before them. Tests advance time through Step and Run, then check the
// collected watched reports, toasts and log lines.
class AdControllerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    AdControllerTest() : sim(sdk::sim::SimTiming{0.25, 1.0, 2.0}) {
        previousSink = SetLogSink([this](LogLevel, std::string_view m) {
            // Lines can come from a thread other than the test's, so the sink and Logged share
            // this mutex.
            std::lock_guard lock(logMutex);
            log.emplace_back(m);
        });
        Settings settings;
        settings.Set("ads.admob.interstitial_unit", "ca-app-pub-0000000000000000/1111111111");
        settings.Set("ads.admob.rewarded_unit", "ca-app-pub-0000000000000000/2222222222");
        settings.Set("ads.ironsource.app_key", "1a2b3c4d");
        settings.Set("ads.engineads.game_id", "3000001");
        settings.Set("ads.engineads.rewarded_placement", "rewardedVideo");
        Settings::SetCurrent(settings);
        sdk::Services::Install(sim.AsServices());
        watchedSlot = AdController::VideoWatched.Connect([this](bool rewarded) {
            watched.push_back(rewarded);
            // Counted here rather than failed, so a test can expect zero at its end.
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
        });
        toastSlot = AdController::ToastAsked.Connect([this](const std::string& msg) { toasts.push_back(msg); });
        rt = std::make_unique<Runtime>(RuntimeConfig{});
        ads = &GameObject::Create("AdManager")->AddComponent<AdController>();
        Step();  // Start: the networks are initialised
    }
    ~AdControllerTest() override {
        // The runtime goes first, while the simulation still exists, so the adapter can take its
        // handlers off the networks' events.
        rt.reset();
        sim.EndRun();
        watchedSlot.Disconnect();
        toastSlot.Disconnect();
        sdk::Services::Install({});
        Settings::SetCurrent({});
        // The sink installed above captures this, so the previous one must be back before the
        // fixture's members go.
        SetLogSink(std::move(previousSink));
    }

    void Step() {
        sim.Tick(kFrame);
        sim.Flush();
        if (sim.FullScreenUp()) {
            // Behind a full-screen ad only the main-thread queue runs: the ad's events still reach
            // the adapter, while the game clock stands still.
            rt->mainThread().Drain();
            ++pausedFrames;
        } else {
            rt->Frame(kFrame);
        }
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses no
        // step: 0.5 s gives 30 steps and 3 s gives 180.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Step();
    }
    int Shown(sdk::sim::Network n, sdk::sim::AdKind k) { return sim.Shown(n, k); }
    bool Logged(std::string_view text) {
        std::lock_guard lock(logMutex);
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    sdk::sim::SimServices sim;
    std::unique_ptr<Runtime> rt;
    AdController* ads = nullptr;
    std::vector<bool> watched;
    std::vector<std::string> toasts;
    int offMainThread = 0;
    int pausedFrames = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex logMutex;
    std::vector<std::string> log;
    LogSink previousSink;
    Connection watchedSlot, toastSlot;
};

}  // namespace dh::test
