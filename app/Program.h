// One run of the game as a host starts it: the preferences store in the data folder, the settings,
// and the runtime with the game's scene list. Both hosts (desktop and headless) drive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/sim/SimServices.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/EventSystem.h"

namespace dh {

struct ProgramOptions {
    std::filesystem::path dataDir;  // where the store and the simulated services keep their files
    Settings settings;
    std::uint64_t seed = 0;  // 0: random draws differ run to run
    double backgroundLoadSeconds = 0.5;
    // Each frame's store writes share one commit at its end (off only to measure what that saves:
    // every write then commits on its own).
    bool storeBatches = true;
    // Whether a host draws the game (see RuntimeConfig::drawn): the headless runner does not.
    bool drawn = true;
    // The scene list; the game's own by default (tests pass a small one).
    std::function<std::vector<SceneDef>()> scenes;
    // The bundled document host: the one folder file:// addresses may read, and the document host
    // (as a file:// address) when the settings name none.
    std::filesystem::path docHost;
};

class Program {
public:
    explicit Program(ProgramOptions options);
    ~Program();  // ends the game if it runs, then closes the store

    // The store is open from construction on, so the world can be set up before the game starts.
    PrefsStore& store() { return *store_; }
    // The outside services the game runs with: the simulations, which hosts and scripts set up.
    sdk::sim::SimServices& services() { return *services_; }
    Runtime* runtime() { return runtime_.get(); }
    bool running() const { return runtime_ != nullptr; }
    // The pages' event step of the running game (null when it does not run).
    ui::EventSystem* events() { return events_.get(); }
    // Every click a finger or a shortcut made on a button, across restarts (a host plays the click).
    Signal<GameObject&>& clicked() { return clicked_; }

    // Starts the game: the first scene loads and its components wake.
    void Boot();
    // Starts the game straight into the named scene (a developer's shortcut: the first scene's
    // long-lived objects are not there). Returns false for an unknown scene.
    bool BootInto(std::string_view scene);
    // Ends the game as a player would and starts it again: the store's file keeps what it has;
    // every in-memory value starts afresh, as in a new process.
    void Restart();
    void Shutdown();

    // One frame. While a full-screen ad is up the application is paused, as on a phone: the game's
    // frame does not run and no game time passes; only the services' answers are taken in.
    void Frame(double realDeltaSeconds);

    const ProgramOptions& options() const { return options_; }
    // Before the game starts: the data folder takes the files of `folder` (a saved game and the
    // simulated services' files, as a recorded session began), replacing the store's own; the
    // store and the services read them afresh. False, with the reason, when the game runs or a file
    // cannot be copied.
    bool TakeDataFrom(const std::filesystem::path& folder, std::string& error);
    // The files of the data folder that make up a saved game (the store's, the services'), for a
    // recorder to copy as a session begins: every regular file but the folder's lock.
    static std::vector<std::filesystem::path> SavedGameFiles(const std::filesystem::path& dataDir);
    // Watches the writes to the store, this one and the ones later restarts open.
    void SetStoreWatch(PrefsStore::WriteWatch watch);
    // The seed of every random draw from the next boot or restart on (0: they differ run to run).
    void SetSeed(std::uint64_t seed) { options_.seed = seed; }

    // The game's HTTP client of this run (null while the game does not run): made with the runtime
    // and gone before it, since it posts to the runtime's main-thread queue.
    net::HttpClient* http() { return http_.get(); }
    // The world's network: offline, every transfer of the game fails (kept across restarts).
    void SetNetOffline(bool offline);
    bool NetOffline() const { return netOffline_; }
    // The base address of the document host (ending in "/"); empty puts back the one of the
    // settings, or else the bundled host. Kept across restarts; a game already running reads its
    // next addresses from it.
    void SetDocumentHost(std::string baseAddress);

    // Writes of the game's progress that did not reach the store's file since the program began
    // (across restarts), and why the last of them did not. A host must not let these pass unseen.
    long UnsavedWrites() const;
    std::string UnsavedReason() const;
    static std::filesystem::path DefaultDataDir();

private:
    void StartRuntime();
    void OpenStore();
    void ApplySettings();

    ProgramOptions options_;
    std::unique_ptr<PrefsStore> store_;
    long unsavedBefore_ = 0;  // by the stores of earlier runs of this program
    std::string unsavedReasonBefore_;
    PrefsStore::WriteWatch storeWatch_;  // given to every store this program opens
    std::unique_ptr<sdk::sim::SimServices> services_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<net::HttpClient> http_;  // after the runtime: it goes first
    bool netOffline_ = false;
    std::string docHostOverride_;
    std::unique_ptr<ui::EventSystem> events_;  // goes before the runtime
    Signal<GameObject&> clicked_;
    Connection forwardClicks_;
    bool fullScreen_ = false;  // the display's mode between runs
};

}  // namespace dh
