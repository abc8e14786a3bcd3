// The frame loop, scene switching and background loads, and the facades game code calls.
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <atomic>
#include <random>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/internal/RoutineScheduler.h"
#include "platform/runtime/internal/Scheduler.h"
#include "platform/runtime/internal/World.h"

namespace dh {
namespace {
// Read by worker threads (PostToMainThread) while the main thread sets it around every frame.
std::atomic<Runtime*> g_current{nullptr};

Runtime* LoadCurrent() { return g_current.load(std::memory_order_acquire); }
void StoreCurrent(Runtime* rt) { g_current.store(rt, std::memory_order_release); }

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      world_(std::make_unique<internal::World>(*this)),
      timed_(std::make_unique<internal::Scheduler>()),
      routines_(std::make_unique<internal::RoutineScheduler>(clock_)),
      rngState_(config_.seed ? config_.seed : std::random_device{}()),
      previous_(LoadCurrent()) {
    StoreCurrent(this);
}

Runtime::~Runtime() {
    Runtime* outer = LoadCurrent();
    StoreCurrent(this);  // hooks that run while the game ends still see this runtime
    world_->DestroyEverything();
    world_.reset();
    routines_.reset();
    timed_.reset();
    // Leave the chain of runtimes wherever this one sits in it: one made after it and still running
    // must not fall back to it when it ends.
    for (Runtime* r = outer; r && r != this; r = r->previous_) {
        if (r->previous_ == this) {
            r->previous_ = previous_;
            break;
        }
    }
    StoreCurrent(outer == this ? previous_ : outer);
}

Runtime* Runtime::Current() { return LoadCurrent(); }

int Runtime::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < config_.scenes.size(); ++i)
        if (config_.scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view Runtime::ActiveSceneName() const {
    auto* a = world_->active();
    return a ? std::string_view(a->sceneName) : std::string_view{};
}

int Runtime::ActiveSceneIndex() const {
    auto* a = world_->active();
    return a ? a->sceneIndex : -1;
}

bool Runtime::ActiveSceneStarted() const { return world_->active() && !sceneStarting_; }

bool Runtime::LoadSceneNow(std::string_view name) {
    int index = SceneIndex(name);
    if (index < 0) {
        LogError("Scene '", name, "' couldn't be loaded because it is not in the scene list");
        return false;
    }
    return LoadSceneNow(index);
}

bool Runtime::LoadSceneNow(int index) {
    if (index < 0 || index >= static_cast<int>(config_.scenes.size())) {
        LogError("Scene with position ", index, " couldn't be loaded: the scene list has ",
                 config_.scenes.size(), " scenes");
        return false;
    }
    Runtime* outer = LoadCurrent();
    StoreCurrent(this);
    SwitchScene(index);
    StoreCurrent(outer);
    return true;
}

void Runtime::RequestLoad(int index) {
    if (index < 0 || index >= static_cast<int>(config_.scenes.size())) {
        LogError("Scene with position ", index, " couldn't be loaded: the scene list has ",
                 config_.scenes.size(), " scenes");
        return;
    }
    pendingLoad_ = index;  // the last request of a frame wins
}

std::shared_ptr<AsyncLoad> Runtime::RequestLoadAsync(std::string_view name) {
    const int index = SceneIndex(name);
    if (index >= 0) return RequestLoadAsync(index);
    LogError("Scene '", name, "' couldn't be loaded because it is not in the scene list");
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = name;
    op->done_ = true;
    return op;
}

std::shared_ptr<AsyncLoad> Runtime::RequestLoadAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    if (index < 0 || index >= static_cast<int>(config_.scenes.size())) {
        LogError("Scene with position ", index, " couldn't be loaded in the background: it is not in the list");
        op->done_ = true;
        return op;
    }
    op->index_ = index;
    op->scene_ = config_.scenes[static_cast<std::size_t>(index)].name;
    op->started_ = clock_.unscaledTime;
    asyncLoads_.push_back(op);
    return op;
}

void Runtime::SwitchScene(int index) {
    const SceneDef& def = config_.scenes[static_cast<std::size_t>(index)];
    world_->UnloadActive();
    world_->BuildScene(index, def.name, def.build);
    sceneStarting_ = true;
    // The old scene's slots left with their owners; the new scene's, connected as it woke, hear it.
    try {
        sceneLoaded_.Emit(def.name);
    } catch (const std::exception& e) {
        LogError("A scene-loaded listener failed: ", e.what());
    }
}

void Runtime::StartLoadedScene() {
    sceneStarting_ = false;
    // A level built in a Start hook starts with its scene. Bounded, in case Start hooks keep making
    // new components: what is left then starts with the next frame, as anything made later does.
    for (int round = 0; round < 16 && world_->StartsPending(); ++round) world_->RunStarts();
    world_->ProcessDestroys();
}

Runtime::SystemId Runtime::AddFixedSystem(std::function<void(float)> fixed) {
    systems_.push_back(std::make_unique<System>(System{nextSystemId_, SystemKind::Fixed, std::move(fixed), nullptr}));
    return nextSystemId_++;
}

Runtime::SystemId Runtime::AddInputSystem(std::function<void()> input) {
    systems_.push_back(std::make_unique<System>(System{nextSystemId_, SystemKind::Input, nullptr, std::move(input)}));
    return nextSystemId_++;
}

Runtime::SystemId Runtime::AddLateSystem(std::function<void()> late) {
    systems_.push_back(std::make_unique<System>(System{nextSystemId_, SystemKind::Late, nullptr, std::move(late)}));
    return nextSystemId_++;
}

void Runtime::RemoveSystem(SystemId id) {
    for (auto& s : systems_)
        if (s->id == id) s->removed = true;
    if (systemsRunning_ == 0) std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return s->removed; });
}

void Runtime::RunSystems(SystemKind kind, float dt) {
    ++systemsRunning_;
    // Systems added during the pass run from the next pass on.
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i) {
        System* s = systems_[i].get();
        if (s->kind != kind || s->removed) continue;
        try {
            if (kind == SystemKind::Fixed) {
                s->fixedFn(dt);
            } else {
                s->frameFn();
            }
        } catch (const std::exception& e) {
            LogError("A runtime system failed: ", e.what());
        }
    }
    if (--systemsRunning_ == 0)
        std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return s->removed; });
}

void Runtime::Frame(double realDeltaSeconds) {
    Runtime* outer = LoadCurrent();
    StoreCurrent(this);
    const int steps = clock_.BeginFrame(realDeltaSeconds);
    queue_.Drain();
    if (sceneStarting_) {
        StartLoadedScene();  // loaded before any frame
    } else {
        world_->RunStarts();
    }
    for (int i = 0; i < steps; ++i) {
        clock_.fixedTime += Clock::kFixedDeltaTime;
        world_->RunFixedUpdate();
        RunSystems(SystemKind::Fixed, Clock::kFixedDeltaTime);
    }
    input_.BeginFrame();
    RunSystems(SystemKind::Input, 0);
    world_->RunUpdate();
    timed_->Run(clock_.time);
    routines_->Run();
    world_->RunLateUpdate();
    RunSystems(SystemKind::Late, 0);
    EndOfFrame();
    StoreCurrent(outer);
}

void Runtime::EndOfFrame() {
    world_->ProcessDestroys();
    bool switched = false;
    if (pendingLoad_ >= 0) {
        int index = std::exchange(pendingLoad_, -1);
        SwitchScene(index);
        switched = true;
    }
    // A scene that takes over here may start another background load as it wakes: walk the loads
    // that were there when this step began, by index and holding each, as the list may grow.
    const std::size_t loads = asyncLoads_.size();
    for (std::size_t i = 0; i < loads; ++i) {
        std::shared_ptr<AsyncLoad> op = asyncLoads_[i];
        if (op->done_) continue;
        double elapsed = clock_.unscaledTime - op->started_;
        double share = config_.backgroundLoadSeconds > 0 ? elapsed / config_.backgroundLoadSeconds : 1.0;
        op->progress_ = static_cast<float>(std::min(0.9, 0.9 * share));
        // One scene takes over per frame; a load that is ready waits for a frame with no other switch.
        if (op->progress_ >= 0.9f && op->allowSceneActivation && !switched) {
            SwitchScene(op->index_);
            op->progress_ = 1.0f;
            op->done_ = true;
            switched = true;
        }
    }
    std::erase_if(asyncLoads_, [](const std::shared_ptr<AsyncLoad>& op) { return op->done_; });
    // The scene that took over starts before the host draws this frame.
    if (switched) StartLoadedScene();
}

std::uint64_t Runtime::NextRandom() { return SplitMix(rngState_); }

// ---- facades ------------------------------------------------------------------------------------

namespace {
Runtime& Rt() {
    // Game code runs only inside a runtime; a call outside one is a programming error that the
    // runtime reports once and survives with a stand-in.
    Runtime* current = LoadCurrent();
    if (!current) {
        static Runtime* fallback = [] {
            LogError("Game code ran with no runtime; using an empty one");
            return new Runtime(RuntimeConfig{});
        }();
        return *fallback;
    }
    return *current;
}
}  // namespace

float Time::timeScale() { return Rt().clock().timeScale; }
void Time::SetTimeScale(float scale) { Rt().clock().timeScale = scale < 0 ? 0 : scale; }
float Time::deltaTime() { return Rt().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Rt().clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Clock::kFixedDeltaTime; }
double Time::time() { return Rt().clock().time; }
double Time::unscaledTime() { return Rt().clock().unscaledTime; }
std::int64_t Time::frameCount() { return Rt().clock().frameCount; }

void Scenes::Load(std::string_view name) {
    Runtime& rt = Rt();
    int index = rt.SceneIndex(name);
    if (index < 0) {
        LogError("Scene '", name, "' couldn't be loaded because it is not in the scene list");
        return;
    }
    rt.RequestLoad(index);
}
void Scenes::Load(int index) { Rt().RequestLoad(index); }
std::shared_ptr<AsyncLoad> Scenes::LoadAsync(std::string_view name) { return Rt().RequestLoadAsync(name); }
std::string_view Scenes::ActiveName() { return Rt().ActiveSceneName(); }
int Scenes::ActiveIndex() { return Rt().ActiveSceneIndex(); }
int Scenes::Count() { return static_cast<int>(Rt().config().scenes.size()); }
Signal<std::string_view>& Scenes::Loaded() { return Rt().sceneLoaded(); }
void Scenes::OnLoaded(Component* owner, std::function<void(std::string_view)> fn) {
    if (!fn) return;
    Runtime& rt = Rt();
    Connection c = rt.sceneLoaded().Connect([fn = std::move(fn)](std::string_view scene) {
        try {
            fn(scene);
        } catch (const std::exception& e) {
            LogError("A scene-loaded listener failed: ", e.what());
        }
    });
    if (owner) {
        owner->Own(std::move(c));
    } else {
        c.Detach();  // the slot lasts as long as the runtime's signal
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Rt().NextRandom() % span));
}
float Random::Value() { return static_cast<float>(Rt().NextRandom() >> 40) / static_cast<float>(1 << 24); }
float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Audio::MasterVolume() { return Rt().masterVolume; }
void Audio::SetMasterVolume(float volume) { Rt().masterVolume = Clamp01(volume); }

Input& CurrentInput() { return Rt().input(); }
void PostToMainThread(std::function<void()> work) { Rt().mainThread().Post(std::move(work)); }

}  // namespace dh
