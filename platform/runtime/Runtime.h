// The runtime: one running game. It owns the scenes, the clock, timed calls, routines, the
// main-thread queue and the input state, and runs frames in the order the game expects:
//
//   main-thread queue → Start of new components → fixed steps (FixedUpdate, physics systems with
//   their collisions and triggers) → input (and the input systems: pointer events) → Update → timed calls, then routines → LateUpdate →
//   end of frame (destroys, scene switch, background-load progress) → render (the host's)
//
// The game reaches the current runtime through the facades below (Time, Scenes, …).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/PluginOperations.h"
#include "platform/runtime/Signal.h"

namespace dh {

class GameObject;
class Component;

// A scene as authored: a name and the function that builds its objects.
struct SceneDef {
    std::string name;
    std::function<void()> build;
};

// A background scene load. Progress runs 0 … 0.9 while loading and becomes 1 when the scene takes
// over; with allowSceneActivation false the load waits at 0.9.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class Runtime;
    std::string scene_;
    int index_ = -1;
    float progress_ = 0;
    double started_ = 0;
    bool done_ = false;
};

struct RuntimeConfig {
    std::vector<SceneDef> scenes;
    // How long a background load takes in real time: building a scene is quick on a desktop, but
    // a loading bar that fills in one frame shows nothing. 0 loads in the next frame.
    double backgroundLoadSeconds = 0.5;
    std::uint64_t seed = 0;  // 0: a random seed
    // Whether a host draws the scenes. A runtime nothing draws (the headless runner) skips what
    // only a picture shows: animated parts are not posed.
    bool drawn = true;
};

namespace internal {
class Scheduler;
class RoutineScheduler;
class World;
}  // namespace internal

class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    // Ends the game: every object is destroyed with its hooks, then the runtime stops being current.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime game code is running in (the last one constructed and not yet destroyed).
    static Runtime* Current();

    // Loads a scene at once, before any frame (the program's start, or a developer tool).
    bool LoadSceneNow(std::string_view name);
    bool LoadSceneNow(int index);

    // Runs one frame of `realDeltaSeconds` of real time.
    void Frame(double realDeltaSeconds);

    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    MainThreadQueue& mainThread() { return queue_; }

    // Work the platform adds to the frame: `fixed` runs in each fixed step after FixedUpdate (physics
    // and its events); `input` runs right after the input step, before Update (the page model's
    // pointer events); `late` runs after LateUpdate, before the end of the frame (tweens, audio).
    using SystemId = std::uint64_t;
    SystemId AddFixedSystem(std::function<void(float dt)> fixed);
    SystemId AddInputSystem(std::function<void()> input);
    SystemId AddLateSystem(std::function<void()> late);
    void RemoveSystem(SystemId id);

    // Master volume 0 … 1 of the game's audio (the host applies it).
    float masterVolume = 1.0f;
    // Set by the game to ask the host to end the program.
    bool quitRequested = false;
    bool fullScreen = false;

    internal::World& world() { return *world_; }
    internal::Scheduler& timedCalls() { return *timed_; }
    internal::RoutineScheduler& routines() { return *routines_; }
    const RuntimeConfig& config() const { return config_; }

    // For scene loading.
    int SceneIndex(std::string_view name) const;
    std::string_view ActiveSceneName() const;
    int ActiveSceneIndex() const;
    // Whether Start has run for what the last scene load made, the objects its Start hooks made
    // included: a scene loaded during a frame starts before that frame ends (so the host never
    // draws it unstarted); one loaded now, before any frame, starts at the top of the next frame.
    bool ActiveSceneStarted() const;
    void RequestLoad(int index);
    std::shared_ptr<AsyncLoad> RequestLoadAsync(int index);
    // An unknown name logs one error and gives a load that is already over, changing nothing.
    std::shared_ptr<AsyncLoad> RequestLoadAsync(std::string_view name);
    // Emitted after each scene load, once the new scene's objects are awake, with the scene's name.
    Signal<std::string_view>& sceneLoaded() { return sceneLoaded_; }
    // What outside plug-ins may call by name (PluginOperations).
    internal::PluginTable& pluginOperations() { return pluginOperations_; }

    std::uint64_t NextRandom();  // the game's seeded source of random draws

private:
    friend class internal::World;
    void EndOfFrame();
    void SwitchScene(int index);
    // Start for the scene just built and for whatever its Start hooks make, then the destroys
    // they asked for.
    void StartLoadedScene();
    enum class SystemKind { Fixed, Input, Late };
    void RunSystems(SystemKind kind, float dt);

    RuntimeConfig config_;
    Clock clock_;
    Input input_;
    MainThreadQueue queue_;
    std::unique_ptr<internal::World> world_;
    std::unique_ptr<internal::Scheduler> timed_;
    std::unique_ptr<internal::RoutineScheduler> routines_;
    struct System {
        SystemId id;
        SystemKind kind;
        std::function<void(float)> fixedFn;
        std::function<void()> frameFn;  // input and late systems
        bool removed = false;
    };
    // Held by pointer: a system may add or remove systems while it runs.
    std::vector<std::unique_ptr<System>> systems_;
    int systemsRunning_ = 0;
    SystemId nextSystemId_ = 1;
    int pendingLoad_ = -1;
    bool sceneStarting_ = false;  // a scene was built and its Start hooks have not run yet
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    Signal<std::string_view> sceneLoaded_;
    internal::PluginTable pluginOperations_;
    std::uint64_t rngState_;
    Runtime* previous_;
};

// ---- facades for game code -------------------------------------------------------------------------

namespace Time {
float timeScale();
void SetTimeScale(float scale);
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();          // scaled, since start
double unscaledTime();  // real, since start
std::int64_t frameCount();
}  // namespace Time

namespace Scenes {
// By-name and by-position loads happen after the current frame. An unknown name or position logs an
// error and changes nothing.
void Load(std::string_view name);
void Load(int index);
std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
std::string_view ActiveName();
int ActiveIndex();
int Count();
// The current runtime's scene-loaded signal (Runtime::sceneLoaded).
Signal<std::string_view>& Loaded();
// Connects `fn` to it and gives the connection to `owner`, so it goes with the owner (with no owner
// it lasts the run). A failing `fn` is logged, and the other slots still hear the load.
void OnLoaded(Component* owner, std::function<void(std::string_view sceneName)> fn);
}  // namespace Scenes

namespace Random {
// An integer in [minInclusive, maxExclusive); maxExclusive <= minInclusive gives minInclusive.
int Range(int minInclusive, int maxExclusive);
// A float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]
}  // namespace Random

namespace Audio {
float MasterVolume();
void SetMasterVolume(float volume);
}  // namespace Audio

// The input of the current frame.
Input& CurrentInput();
// Posts work to the main thread of the current runtime (any thread may call it while it exists; a
// worker that may outlive the runtime should hold the queue through the runtime it was started by).
void PostToMainThread(std::function<void()> work);

}  // namespace dh
