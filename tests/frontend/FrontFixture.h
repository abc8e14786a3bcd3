// Fixtures of the front-end tests: the game's own scenes in a runtime driven by hand at 60 frames
// a second, a fresh preferences store per test, presses by button name as a player (or the
// runner) makes them, and every log line captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "content/SceneList.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Widget.h"

namespace dh::test {

inline constexpr double kStep = 1.0 / 60;

class FrontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-front-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = PrefsStore::Open(dir_ / "prefs.db");
        Prefs::SetCurrent(store_.get());
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            log_.emplace_back(m);
            if (level == LogLevel::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        rt_.reset();
        SetLogSink(previous_);
        Prefs::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
        ResetProcessStatics();
    }

    // The saved state the main menu writes on a first run, with a balance of `coins`.
    static void SeedFirstRun(int coins = 0, const char* owned = "1000000000") {
        Prefs::SetInt("TotalCoins", coins);
        Prefs::SetInt("UnlockedLevels", 1);
        Prefs::SetString("CarsUnlocked", owned);
        for (int k = 1; k <= 10; ++k) Prefs::SetString("UnlockTexture" + std::to_string(k), "10000");
    }

    // Starts a run of the game (the game's scene list) straight into `scene` and runs its first
    // frame, so every component has started. A second call ends the first run, as a restart does,
    // but keeps memory as it is unless `freshMemory`.
    void Open(std::string_view scene, bool freshMemory = false) {
        rt_.reset();
        if (freshMemory) ResetProcessStatics();
        RuntimeConfig config;
        config.scenes = content::BuildSceneList();
        config.backgroundLoadSeconds = 0.5;
        config.seed = 3;
        rt_ = std::make_unique<Runtime>(std::move(config));
        ASSERT_TRUE(rt_->LoadSceneNow(scene));
        Frames(1);
    }
    // The menu runs first, as in the game, so the saved state of a first run is there; then the
    // scene `scene` opens directly.
    void OpenViaMenu(std::string_view scene) {
        Open("MenuScene");
        Scenes::Load(scene);
        Frames(2);
        ASSERT_EQ(rt_->ActiveSceneName(), scene);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Runs frames until `scene` is active, at most `limit` seconds; false if it never is.
    bool UntilScene(std::string_view scene, double limit = 10) {
        for (int i = 0; i < limit * 60; ++i) {
            if (rt_->ActiveSceneName() == scene) return true;
            rt_->Frame(kStep);
        }
        return rt_->ActiveSceneName() == scene;
    }

    // Objects of the loaded scenes named `name` (or a path "A/B"), active or not.
    std::vector<GameObject*> All(std::string_view name) const {
        std::vector<GameObject*> found;
        const std::size_t slash = name.rfind('/');
        const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
        const std::string_view above =
            slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
        for (internal::ObjectSet* set : rt_->world().LoadedSets())
            for (auto& o : set->objects) {
                if (o->destroyRequested() || o->name != leaf) continue;
                bool ok = above.empty();
                for (GameObject* p = o->parent(); p && !ok; p = p->parent()) ok = p->name == above;
                if (ok) found.push_back(o.get());
            }
        return found;
    }
    // The one object named `name`; fails the test when there is not exactly one.
    GameObject& One(std::string_view name) const {
        auto found = All(name);
        EXPECT_EQ(found.size(), 1u) << "objects named " << name;
        if (found.empty()) throw std::runtime_error("no object named " + std::string(name));
        return *found[0];
    }
    bool Shown(std::string_view name) const {
        for (GameObject* o : All(name))
            if (o->activeInHierarchy()) return true;
        return false;
    }
    std::string TextOf(std::string_view name) const {
        auto* t = One(name).GetComponent<Text>();
        return t ? t->text : "<no text>";
    }
    // Presses the shown, pressable button named `name` as the runner does; false when there is
    // no such button (hidden, locked, or absent).
    bool Press(std::string_view name) {
        for (GameObject* o : All(name)) {
            auto* b = o->GetComponent<Button>();
            if (!b || !b->CanPress()) continue;
            PointerEvent e{0, ui::CentreOf(*o)};
            ui::PointerDown(*o, e);
            ui::PointerUp(*o, e);
            return b->Click();
        }
        return false;
    }
    bool Pressable(std::string_view name) const {
        for (GameObject* o : All(name))
            if (auto* b = o->GetComponent<Button>(); b && b->CanPress()) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Runtime> rt_;
    std::vector<std::string> log_, errors_;
    LogSink previous_;
};

}  // namespace dh::test
