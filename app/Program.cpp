// Program start and end: the order matters. The store opens first and closes last; the statics of
// a run are reset when the runtime has gone, so the next run starts as a new process would.
#include "app/Program.h"

#include <cstdlib>

#include "app/SettingKeys.h"
#include "content/SceneList.h"
#include "content/Shortcuts.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ProcessStatic.h"

namespace dh {
namespace {
// The store's writes during one step of the game (a frame, a boot, the end of a run) share one
// transaction, committed when the step ends: on disk before the next step begins.
class StoreBatch {
public:
    StoreBatch(PrefsStore& store, const ProgramOptions& options) : store_(options.storeBatches ? &store : nullptr) {
        if (store_) store_->BeginBatch();
    }
    ~StoreBatch() {
        if (store_) store_->CommitBatch();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    PrefsStore* store_;
};
}  // namespace

std::filesystem::path Program::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dinohaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dinohaul";
    return std::filesystem::current_path() / "dinohaul-data";
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    if (!options_.scenes) options_.scenes = content::BuildSceneList;
    Settings::SetCurrent(options_.settings);
    for (const std::string& warning : options_.settings.warnings()) Log("Settings: warning: ", warning);
    OpenStore();
    sdk::sim::SimTiming timing;
    timing.loadSeconds = Settings::Current().GetSeconds(settings::kSimLoadSeconds);
    timing.interstitialSeconds = Settings::Current().GetSeconds(settings::kSimInterstitialSeconds);
    timing.videoSeconds = Settings::Current().GetSeconds(settings::kSimVideoSeconds);
    services_ = std::make_unique<sdk::sim::SimServices>(timing);
    services_->SetDataFolder(options_.dataDir);
    sdk::Services::Install(services_->AsServices());
}

Program::~Program() {
    Shutdown();
    sdk::Services::Install({});
    Prefs::SetCurrent(nullptr);
}

void Program::OpenStore() {
    if (store_) {
        unsavedBefore_ += store_->unsavedWrites();
        if (store_->unsavedWrites() > 0) unsavedReasonBefore_ = store_->problem();
    }
    Prefs::SetCurrent(nullptr);
    store_.reset();
    store_ = PrefsStore::Open(options_.dataDir / "prefs.db");
    Prefs::SetCurrent(store_.get());
}

long Program::UnsavedWrites() const { return unsavedBefore_ + store_->unsavedWrites(); }

std::string Program::UnsavedReason() const {
    return store_->unsavedWrites() > 0 ? store_->problem() : unsavedReasonBefore_;
}

void Program::StartRuntime() {
    Shutdown();
    RuntimeConfig config;
    config.scenes = options_.scenes();
    config.seed = options_.seed;
    config.backgroundLoadSeconds = options_.backgroundLoadSeconds;
    runtime_ = std::make_unique<Runtime>(std::move(config));
    events_ = std::make_unique<ui::EventSystem>(*runtime_);
    for (const content::Shortcut& s : content::KeyShortcuts()) events_->AddShortcut(s.key, s.button);
    forwardClicks_ = events_->clicked().Connect([this](GameObject& o) { clicked_.Emit(o); });
    runtime_->fullScreen = fullScreen_;  // the display stays as the last run left it
}

void Program::Boot() {
    StoreBatch batch(*store_, options_);
    StartRuntime();
    runtime_->LoadSceneNow(0);
}

bool Program::BootInto(std::string_view scene) {
    StoreBatch batch(*store_, options_);
    StartRuntime();
    if (runtime_->SceneIndex(scene) < 0) {
        LogError("Scene '", scene, "' is not in the scene list");
        forwardClicks_ = {};
        events_.reset();
        runtime_.reset();
        ResetProcessStatics();
        return false;
    }
    return runtime_->LoadSceneNow(scene);
}

void Program::Shutdown() {
    if (!runtime_) return;
    StoreBatch batch(*store_, options_);
    fullScreen_ = runtime_->fullScreen;
    forwardClicks_ = {};
    events_.reset();
    runtime_.reset();
    services_->EndRun();
    ResetProcessStatics();
}

void Program::Restart() {
    Shutdown();
    OpenStore();  // a new process reads the store afresh from its file
    Settings::SetCurrent(options_.settings);
    Boot();
}

void Program::Frame(double realDeltaSeconds) {
    if (!runtime_) return;
    services_->Tick(realDeltaSeconds);
    services_->Flush();  // their events are in the queue before the frame looks at it
    if (services_->FullScreenUp()) {
        StoreBatch batch(*store_, options_);
        runtime_->mainThread().Drain();
        return;
    }
    StoreBatch batch(*store_, options_);
    runtime_->Frame(realDeltaSeconds);
}

}  // namespace dh
