// Fixtures shared by the runtime's tests: a journal of hook calls, a probe component that writes to
// it and can be told to act from any hook, and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::test {

// What the probes saw, in order: "A.Awake", "B.Update", and any marks a test adds between frames.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline void Note(std::string line) {
    Journal().push_back(std::move(line));
}

// The journal from the first line equal to `from` on (everything if `from` is not there).
inline std::vector<std::string> JournalSince(std::string_view from) {
    auto& all = Journal();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == from) return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
    return all;
}

enum class Hook { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, kCount };

inline constexpr std::array<std::string_view, static_cast<std::size_t>(Hook::kCount)> kHookNames{
    "Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"};

// A component that notes each hook as "<label>.<Hook>" and then runs what the test asked of it.
// The per-frame passes (FixedUpdate, Update, LateUpdate) are noted only while `notePasses` is set, so
// tests about other things keep their journals short. "Ping" and "Pong" are its named operations.
class Probe : public Behaviour<Probe> {
  public:
    using Action = std::function<void(Probe&)>;

    using Actions = std::vector<std::pair<Hook, Action>>;

    // Actions given here are in place before the probe is attached, so they see its Awake.
    explicit Probe(std::string name = "probe", Actions initial = {}) : label(std::move(name)) {
        Operation("Ping", &Probe::Ping);
        Operation("Pong", &Probe::Pong);
        Operation("Fail", &Probe::Fail);
        for (auto& [h, a] : initial) On(h, std::move(a));
    }

    std::string label;
    bool notePasses = true;
    int updates = 0;
    int fixedUpdates = 0;
    std::array<Action, static_cast<std::size_t>(Hook::kCount)> actions{};

    Probe& On(Hook h, Action a) {
        actions[static_cast<std::size_t>(h)] = std::move(a);
        return *this;
    }

    void Ping() { Note(label + ".Ping"); }
    void Pong() { Note(label + ".Pong"); }
    void Fail() { throw std::runtime_error("boom"); }

    void Awake() override { Run(Hook::Awake); }
    void OnEnable() override { Run(Hook::OnEnable); }
    void Start() override { Run(Hook::Start); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Run(Hook::FixedUpdate);
    }
    void Update() override {
        ++updates;
        Run(Hook::Update);
    }
    void LateUpdate() override { Run(Hook::LateUpdate); }
    void OnDisable() override { Run(Hook::OnDisable); }
    void OnDestroy() override { Run(Hook::OnDestroy); }

  private:
    void Run(Hook h) {
        const bool pass = h == Hook::FixedUpdate || h == Hook::Update || h == Hook::LateUpdate;
        if (!pass || notePasses) Note(label + "." + std::string(kHookNames[static_cast<std::size_t>(h)]));
        if (auto& a = actions[static_cast<std::size_t>(h)]) a(*this);
    }
};

// An object holding one probe labelled like the object.
inline Probe& MakeProbe(std::string name, GameObject* parent = nullptr, Probe::Actions actions = {}) {
    GameObject* o = GameObject::Create(name, parent);
    return o->AddComponent<Probe>(std::move(name), std::move(actions));
}


// Every test starts with an empty journal and its own runtime.
class RuntimeTest : public ::testing::Test {
  protected:
    RuntimeTest() { Journal().clear(); }
    ~RuntimeTest() override { Journal().clear(); }

    static RuntimeConfig WithScenes(std::vector<SceneDef> scenes) {
        RuntimeConfig config;
        config.scenes = std::move(scenes);
        config.seed = 1;
        return config;
    }
};

// Frames of exactly one fixed step each.
inline constexpr double kStep = 0.02;

}  // namespace dh::test
